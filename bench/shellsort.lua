-- A list filled by appending, shell-sorted in place, then emptied from the end
local a = {}
local seed = 7
for _ = 1, 100000 do
  seed = (seed * 75 + 74) % 65537
  a[#a + 1] = seed
end
local n = #a
local gap = n // 2
while gap > 0 do
  for i = gap + 1, n do
    local v = a[i]
    local j = i
    while j > gap and a[j - gap] > v do
      a[j] = a[j - gap]
      j = j - gap
    end
    a[j] = v
  end
  gap = gap // 2
end
local check = 0
for _ = 1, n do
  local v = table.remove(a)
  check = (check * 31 + v) % 1000003
end
print(check)
