#include "graphics/gl/screen_font.h"

// The font file is pulled in by the assembler, like the game's other embedded files.
__asm__(".section .rodata\n"
        ".balign 16\n"
        "tarvel_screen_font:\n"
        ".incbin \"" TARVEL_SCREEN_FONT "\"\n"
        "tarvel_screen_font_end:\n"
        ".byte 0\n"
        ".previous\n");
extern "C" const unsigned char tarvel_screen_font[];
extern "C" const unsigned char tarvel_screen_font_end[];

namespace tarvel {

std::span<const unsigned char> screenFontData() {
    return {tarvel_screen_font, tarvel_screen_font_end};
}

} // namespace tarvel
