-- Multiplying two 2-D matrices
local n = 160
local a, b, c = {}, {}, {}
for i = 1, n do
  a[i], b[i], c[i] = {}, {}, {}
  for j = 1, n do
    a[i][j] = (i + j) % 10
    b[i][j] = (i * j) % 10
  end
end
for i = 1, n do
  local ai, ci = a[i], c[i]
  for j = 1, n do
    local s = 0
    for k = 1, n do
      s = s + ai[k] * b[k][j]
    end
    ci[j] = s
  end
end
local check = 0
for i = 1, n do
  for j = 1, n do
    check = check + c[i][j] * ((i + 2 * j) % 7)
  end
end
print(check)
