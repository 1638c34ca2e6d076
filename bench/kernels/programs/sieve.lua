-- Array access: the sieve of Eratosthenes over an array of flags, several passes.
local start = os.clock()
local n = 4000000
local flags = {}
for i = 0, n do flags[i] = 0 end
local total = 0
for pass = 1, 6 do
  for i = 2, n do flags[i] = 1 end
  local count = 0
  for i = 2, n do
    if flags[i] ~= 0 then
      count = count + 1
      local j = i + i
      while j <= n do flags[j] = 0; j = j + i end
    end
  end
  total = total + count
end
print(string.format("%.3f %d", (os.clock() - start) * 1000, total))
