total = 0
FOR i = 1 TO 200000
  s$ = "item" + STR$(i)
  total = total + LEN(s$) + ASC(RIGHT$(s$, 1))
NEXT i
PRINT total
