-- Float arithmetic in a loop: an oscillator stepped with a square root of its energy, whose level is
-- smoothed. Lua computes in double precision, so its checksum is compared with a tolerance.
local sqrt = math.sqrt
local start = os.clock()
local x, v, dt, level = 1.0, 0.0, 0.001, 0.0
for i = 1, 30000000 do
  v = v - x * 4.0 * dt
  x = x + v * dt
  level = level * 0.999 + sqrt(x * x + v * v * 0.25)
end
print(string.format("%.3f %d", (os.clock() - start) * 1000, math.floor(level * 1000 + 0.5)))
