-- Function calls with parameters and local variables
local total = 0

local function mix(a, b)
  local s = a * 3 + b
  local t = s % 1009
  return t + 1
end

local function tally(v)
  local w = v * 2
  total = total + w
end

for i = 1, 1000000 do
  tally(mix(i, i % 7))
end
print(total)
