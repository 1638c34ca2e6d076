-- Integer arithmetic in a counted loop: shifts, bit operations and a remainder by a constant. The sum stays
-- exact in a double, so it is wrapped to 32 bits once at the end.
local bit = require("bit")
local band, bxor, rshift = bit.band, bit.bxor, bit.rshift
local start = os.clock()
local s = 0
for i = 1, 150000000 do
  s = s + band(bxor(i, rshift(i, 3)), 1023) - (i % 7)
end
print(string.format("%.3f %d", (os.clock() - start) * 1000, bit.tobit(s)))
