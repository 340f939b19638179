-- Mandelbrot set in fixed-point integer arithmetic (1.0 is 4096)
local total = 0
for py = 0, 119 do
  local ci = py * 8192 // 120 - 4096
  for px = 0, 159 do
    local cr = px * 12288 // 160 - 8192
    local zr, zi, n = 0, 0, 0
    while n < 400 and zr * zr + zi * zi <= 67108864 do
      local t = (zr * zr - zi * zi) // 4096 + cr
      zi = 2 * zr * zi // 4096 + ci
      zr = t
      n = n + 1
    end
    total = total + n
  end
end
print(total)
