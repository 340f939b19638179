-- Sieve of Eratosthenes, ten times over 200000 numbers
local n = 200000
local flags = {}
local count
for _ = 1, 10 do
  count = 0
  for i = 2, n do
    flags[i] = true
  end
  for i = 2, n do
    if flags[i] then
      count = count + 1
      for k = i + i, n, i do
        flags[k] = false
      end
    end
  end
end
print(count)
