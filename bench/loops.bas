s = 0
FOR i = 1 TO 3000
  FOR j = 1 TO 1000
    s = s + (i * j) MOD 7
  NEXT j
NEXT i
PRINT s
