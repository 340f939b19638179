" Tarvik scripts end in .tvk
autocmd BufRead,BufNewFile *.tvk setfiletype tarvik
