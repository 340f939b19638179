" Vim syntax file
" Language:   Tarvik, a BASIC for teaching
" Filenames:  *.tvk
" Install:    see editors/vim/README.md

if exists("b:current_syntax")
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

" Keywords and built-in names match in any letter case; a $ belongs to the
" name it ends (LEFT$ is one word).
syn case ignore
syn iskeyword @,48-57,_,192-255,$

syn keyword tarvikConstant pi tau euler epsilon null inf nan true false
syn keyword tarvikOperator and or xor not mod div
syn keyword tarvikControl break call case continue cycle do else elseif end endfunction
syn keyword tarvikControl endif endsel endselect endsub exit for function gosub goto if
syn keyword tarvikControl in is loop next return select step stop sub system
syn keyword tarvikControl then to until wend while
syn keyword tarvikStatement alert append as at beep bell binary byref byval clear
syn keyword tarvikStatement close cls color colour data dclear ddel dec delete dict
syn keyword tarvikStatement dim dkeys dset endtype erase import inc input insert inverse
syn keyword tarvikStatement keyremove kill let line local locate mat name nop normal
syn keyword tarvikStatement open output pause playsound pop preserve print push random read
syn keyword tarvikStatement redim restore reverse seek sleep sort sound split swap type
syn keyword tarvikStatement using wait
syn keyword tarvikFunction abs acos asc asin atan atan2 atn avg
syn keyword tarvikFunction base$ bin bin$ cabs cacos carg casin catan
syn keyword tarvikFunction ccos ccosh ceil cexp chr$ clog clog10 cnum
syn keyword tarvikFunction complex conj cos cosh csin csinh csqrt ctan
syn keyword tarvikFunction ctanh date$ den dget dget$ dhas dlen empty
syn keyword tarvikFunction eof exp fileexists find fix floor format$ frac
syn keyword tarvikFunction freefile hex hex$ iif imag inkey inkey$ instr
syn keyword tarvikFunction instrrev int isinf isnan join$ keyexists lbound lcase$
syn keyword tarvikFunction left$ len ln loc lof log log10 ltrim$
syn keyword tarvikFunction max mid$ min mxadd mxcol mxcols mxcolumns mxcopy
syn keyword tarvikFunction mxcross mxdet mxdiag mxdim mxdivel mxdot mxequal mxhadamard
syn keyword tarvikFunction mxid mxinv mxiprod mxisum mxlu mxmax mxmean mxmin
syn keyword tarvikFunction mxnorm mxones mxorder mxpowel mxprod mxqr mxrank mxrnd
syn keyword tarvikFunction mxrow mxrows mxscale mxsolve mxsub mxtrace mxtrans num
syn keyword tarvikFunction oct oct$ rabs rat real rect remainder replace$
syn keyword tarvikFunction right$ rinstr rinv rnd round rtrim$ seek sgn
syn keyword tarvikFunction sin sinh slice$ space space$ spc spc$ sqr
syn keyword tarvikFunction sqrt str$ string$ sum tab tan tanh tell
syn keyword tarvikFunction time$ timer token$ trim$ ubound ucase$ val word$
syn keyword tarvikType string integer long single double boolean
" A name after a dot is a record field, never a keyword (pupil.name$).
syn match tarvikField "\.\h\w*\$\="

" Numbers: 42, 2.5, .5, 1e-3, exact fractions 3/4r, imaginary 2i or 2j.
syn match tarvikNumber "\<\d\+\.\=\d*\%([eE][-+]\=\d*\)\=[rRiIjJ]\="
syn match tarvikNumber "\%(\k\|\.\)\@<!\.\d\+\%([eE][-+]\=\d*\)\=[rRiIjJ]\="
syn match tarvikNumber "\<\d\+/\d\+[rR]\>"

" Strings: "" is a quote inside a string, and a backslash starts an escape
" such as \n, \t, \\, \" or \x41. Text such as "&HFF" is a number for VAL.
syn region tarvikString matchgroup=tarvikString start=+"+ skip=+""\|\\.+ end=+"+ contains=tarvikEscape,tarvikBaseNumber
syn match tarvikEscape +""\|\\\%(x..\|.\)+ contained
syn match tarvikBaseNumber +\%("\s*\)\@<=&\%([hH]\x\+\|[bB][01]\+\|[oO]\o\+\|\o\+\)"\@=+ contained

" Labels: a name directly followed by ":" at the start of a line, and line
" numbers; also the label after GOTO, GOSUB and RESTORE.
syn match tarvikLabel "^\s*\h\w*\$\=:"
syn match tarvikLineNumber "^\s*\d\+"
syn match tarvikLabelRef "\%(\<\%(goto\|gosub\|restore\)\s\+\)\@<=\%(\h\w*\$\=\|\d\+\)"

" Comments: ' or REM to the end of the line, and /' ... '/ over any lines.
syn keyword tarvikTodo TODO FIXME XXX contained
syn match tarvikComment "'.*$" contains=tarvikTodo
syn match tarvikComment "\<rem\>.*$" contains=tarvikTodo
syn region tarvikBlockComment start="/'" end="'/" contains=tarvikTodo

hi def link tarvikConstant     Boolean
hi def link tarvikOperator     Operator
hi def link tarvikControl      Conditional
hi def link tarvikStatement    Statement
hi def link tarvikFunction     Function
hi def link tarvikType         Type
hi def link tarvikNumber       Number
hi def link tarvikBaseNumber   Number
hi def link tarvikString       String
hi def link tarvikEscape       SpecialChar
hi def link tarvikLabel        Label
hi def link tarvikLineNumber   Label
hi def link tarvikLabelRef     Label
hi def link tarvikComment      Comment
hi def link tarvikBlockComment Comment
hi def link tarvikTodo         Todo

let b:current_syntax = "tarvik"
let &cpo = s:cpo_save
unlet s:cpo_save
