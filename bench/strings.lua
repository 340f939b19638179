-- String functions on short texts
local sub, byte, find = string.sub, string.byte, string.find
local total = 0
for i = 1, 999999 do
  local s = "item" .. i
  total = total + #s + byte(s, -1) + (find(s, "7", 1, true) or 0)
  if sub(s, 1, 5) == "item1" then total = total + 1 end
end
print(total)
