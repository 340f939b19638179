-- Building a long text one character at a time
local char, byte = string.char, string.byte
local s = ""
for i = 1, 150000 do
  s = s .. char(65 + i % 26)
end
local total = 0
for i = 1, #s, 97 do
  total = total + byte(s, i) * i
end
print(#s)
print(total)
