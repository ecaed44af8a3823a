/* Three page-aligned sections, one for each kind of access, at the addresses that they have in the PE image. */
ENTRY(ImageEntry)

SECTIONS {
    HIDDEN(kImageBase = .);
    . = 0x1000;
    .text : { *(.text .text.*) }
    .plt : { *(.plt .plt.*) }

    .rdata : ALIGN(0x1000) {
        *(.rodata .rodata.* .data.rel.ro .data.rel.ro.*)
        . = ALIGN(8);
        HIDDEN(kConstructorsBegin = .);
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
        HIDDEN(kConstructorsEnd = .);
        *(.got .got.plt)
    }

    .data : ALIGN(0x1000) { *(.data .data.*) }
    .bss : { *(.bss .bss.* COMMON) }

    /* Read by make_image.py and by debuggers; not part of the image. */
    .rela.dyn : ALIGN(0x1000) { *(.rela.*) }
    .dynamic : { *(.dynamic) }
    .dynsym : { *(.dynsym) }
    .dynstr : { *(.dynstr) }
    .gnu.hash : { *(.gnu.hash) }

    /DISCARD/ : { *(.eh_frame .eh_frame_hdr .note.* .comment) }
}
