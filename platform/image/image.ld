/* Three page-aligned parts with one protection each; tools/image/pe.py makes a PE section of each. The first page is
   left for the PE headers. */
ENTRY(ImageStart)

SECTIONS {
    . = 0x1000;
    .text : { *(.text .text.*) }

    .rodata ALIGN(0x1000) : {
        *(.rodata .rodata.* .data.rel.ro .data.rel.ro.* .got .got.*)
        . = ALIGN(8);
        gConstructorsStart = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*))) KEEP(*(.init_array))
        gConstructorsEnd = .;
    }

    /* Never empty, so that every image has the same three sections. */
    .data ALIGN(0x1000) : { *(.data .data.*) QUAD(0) }
    .bss : { *(.bss .bss.* COMMON) }

    /* Where the packer puts a firmware volume that the image carries. */
    . = ALIGN(0x1000);
    gCarriedVolume = .;

    /* Read by the packer, and not part of the PE image. */
    .rela.dyn : { *(.rela.*) }
    .dynamic : { *(.dynamic) }
    .dynsym : { *(.dynsym) }
    .dynstr : { *(.dynstr) }
    .gnu.hash : { *(.gnu.hash) }
    .hash : { *(.hash) }

    /DISCARD/ : { *(.eh_frame .eh_frame_hdr .gcc_except_table* .note.* .comment .fini_array*) }
}
