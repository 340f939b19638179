-- The 2-norm of an infinite matrix by power iteration: floating point and calls
local n = 200

local function A(i, j)
  local ij = i + j
  return 1 / (ij * (ij + 1) / 2 + i + 1)
end

-- dst = transpose(A) * A * src
local function mulAtAv(src, dst, tmp)
  for i = 0, n - 1 do
    local s = 0
    for j = 0, n - 1 do
      s = s + A(i, j) * src[j]
    end
    tmp[i] = s
  end
  for i = 0, n - 1 do
    local s = 0
    for j = 0, n - 1 do
      s = s + A(j, i) * tmp[j]
    end
    dst[i] = s
  end
end

local u, v, tmp = {}, {}, {}
for i = 0, n - 1 do u[i] = 1 end
for _ = 1, 10 do
  mulAtAv(u, v, tmp)
  mulAtAv(v, u, tmp)
end
local vbv, vv = 0, 0
for i = 0, n - 1 do
  vbv = vbv + u[i] * v[i]
  vv = vv + v[i] * v[i]
end
print(math.floor(math.sqrt(vbv / vv) * 1000000000 + 0.5))
