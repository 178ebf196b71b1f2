; Words of four bytes, least significant first, as read_file holds them:
; macros for the programs that read such words (bench/*_mix.s,
; fpucheck/fpucheck.s). This file places no words of its own, and may be
; included more than once.
.ifndef _stdlib_words
_stdlib_words = 1

; read_word WORD, BYTE: WORD = the next four bytes of read_file as a word.
; BYTE is overwritten.
.macro read_word word, byte
        GET   \word
        read_word_rest \word, \byte
.endm

; read_word_rest WORD, BYTE: completes the word whose least significant
; byte WORD holds with the next three bytes of read_file. BYTE is
; overwritten.
.macro read_word_rest word, byte
        GET   \byte
        SLL   \byte, \byte, 8
        OR    \word, \word, \byte
        GET   \byte
        SLL   \byte, \byte, 16
        OR    \word, \word, \byte
        GET   \byte
        SLL   \byte, \byte, 24
        OR    \word, \word, \byte
.endm

.endif
