-- Counting keys in a table
local counts = {}
local seed = 1
for _ = 1, 1000000 do
  seed = (seed * 75 + 74) % 65537
  local k = "w" .. seed % 5000
  counts[k] = (counts[k] or 0) + 1
end
local check, size = 0, 0
for _ in pairs(counts) do size = size + 1 end
for k = 0, 4999 do
  check = check + (counts["w" .. k] or 0) * (k % 13)
end
print(size)
print(check)
