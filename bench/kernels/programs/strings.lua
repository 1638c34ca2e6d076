-- Strings: rounds of building a text from pieces and formatted numbers, then measuring it. The pieces are
-- gathered in a table and joined once, the usual way to build a long text in Lua.
local concat = table.concat
local start = os.clock()
local total = 0
for round = 1, 3000 do
  local pieces = {}
  for i = 1, 1000 do
    pieces[i] = "item" .. i .. ":" .. (i * 3) .. ";"
  end
  local s = concat(pieces)
  total = total + #s
end
print(string.format("%.3f %d", (os.clock() - start) * 1000, total))
