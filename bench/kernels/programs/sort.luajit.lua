-- Sorting: rounds of filling an array with pseudo-random numbers (xorshift on 32-bit values) and sorting it
-- with quicksort. The sum of samples stays exact in a double, so it is wrapped to 32 bits once at the end.
local bit = require("bit")
local bxor, lshift, rshift = bit.bxor, bit.lshift, bit.rshift
local N = 200000
local a = {}

local function quicksort(lo, hi)
  while lo < hi do
    local pivot = a[rshift(lo + hi, 1)]
    local i, j = lo, hi
    while i <= j do
      while a[i] < pivot do i = i + 1 end
      while a[j] > pivot do j = j - 1 end
      if i <= j then
        a[i], a[j] = a[j], a[i]
        i, j = i + 1, j - 1
      end
    end
    -- The smaller part recursively, the larger one in this loop.
    if j - lo < hi - i then
      quicksort(lo, j)
      lo = i
    else
      quicksort(i, hi)
      hi = j
    end
  end
end

local start = os.clock()
local seed, check = bit.tobit(2463534242), 0
for round = 1, 12 do
  for k = 0, N - 1 do
    seed = bxor(seed, lshift(seed, 13))
    seed = bxor(seed, rshift(seed, 17))
    seed = bxor(seed, lshift(seed, 5))
    a[k] = rshift(seed, 1)
  end
  quicksort(0, N - 1)
  for k = 0, N - 1, 1000 do check = check + a[k] end
end
print(string.format("%.3f %d", (os.clock() - start) * 1000, bit.tobit(check)))
