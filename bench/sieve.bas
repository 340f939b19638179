n = 200000
DIM flags(n)
FOR pass = 1 TO 10
  count = 0
  FOR i = 2 TO n
    flags(i) = 1
  NEXT i
  FOR i = 2 TO n
    IF flags(i) THEN
      count = count + 1
      FOR k = i + i TO n STEP i
        flags(k) = 0
      NEXT k
    END IF
  NEXT i
NEXT pass
PRINT count
