-- Integer arithmetic in a counted loop: shifts, bit operations and a remainder by a constant. The sum stays
-- far inside 64 bits, so it is wrapped to 32 bits once at the end.
local start = os.clock()
local s = 0
for i = 1, 150000000 do
  s = s + ((i ~ (i >> 3)) & 1023) - (i % 7)
end
s = s & 0xFFFFFFFF
if s >= 0x80000000 then s = s - 0x100000000 end
print(string.format("%.3f %d", (os.clock() - start) * 1000, s))
