-- Function calls: the doubly recursive Fibonacci function.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local start = os.clock()
local result = fib(40)
print(string.format("%.3f %d", (os.clock() - start) * 1000, result))
