-- Objects: rounds of creating particles, moving them all, deleting a third of them while walking the list,
-- summing the rest and deleting everything. Particles are tables in an array; deleting compacts the array.
-- The sum stays exact in a double, so it is wrapped to 32 bits once at the end.
local bit = require("bit")
local bxor = bit.bxor
local start = os.clock()
local total = 0
for round = 1, 1200 do
  local particles, n = {}, 0
  for k = 1, 2000 do
    n = n + 1
    particles[n] = {id = k, x = k, y = k * 3, vx = k % 8, vy = 3 - k % 4}
  end
  for stepping = 1, 10 do
    for i = 1, n do
      local p = particles[i]
      p.x = p.x + p.vx
      p.y = p.y + p.vy
    end
  end
  local kept = 0
  for i = 1, n do
    local p = particles[i]
    if p.id % 3 ~= 0 then
      kept = kept + 1
      particles[kept] = p
    end
  end
  for i = kept + 1, n do particles[i] = nil end
  n = kept
  for i = 1, n do
    local p = particles[i]
    total = total + bxor(p.x, p.y)
  end
end
total = bit.tobit(total)
print(string.format("%.3f %d", (os.clock() - start) * 1000, total))
