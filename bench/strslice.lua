-- Walking a long text one character at a time
local sub, byte, char = string.sub, string.byte, string.char
local s = ""
for i = 1, 5000 do
  s = s .. "the quick brown fox jumps " .. char(48 + i % 10)
end
local vowels, total = 0, 0
for i = 1, #s do
  local c = sub(s, i, i)
  if c == "o" or c == "u" then vowels = vowels + 1 end
  total = total + byte(c)
end
print(#s)
print(vowels)
print(total)
