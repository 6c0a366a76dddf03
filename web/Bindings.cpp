// The names JavaScript knows the binding by (PageBinding.h), in both cores: the playing
// core of the published site's page, and the full core (FullCoreBindings.cpp adds its names).

#include <emscripten/bind.h>

#include "JapaneseMessages.h"
#include "PageBinding.h"

// Registers the page's C++ entry points with embind while the wasm module starts, so JavaScript
// can call them once it is ready. Work that keeps state goes through a Page object, while the free
// functions are called on the module itself. The quoted names are the contract with the scripts: a
// C++ method can be renamed freely, but changing a string breaks its callers.
EMSCRIPTEN_BINDINGS(blinkcheck)
{
    using namespace blinkcheck::web;
    // JavaScript must call delete() on each Page it constructs, since the object lives in wasm
    // memory. checkFileSize is a class_function, so it needs no instance.
    emscripten::class_<Page>("Page")
        .constructor<>()
        .function("textBuffer", &Page::TextBuffer)
        .function("setText", &Page::SetText)
        .function("titles", &Page::Titles)
        .function("compile", &Page::Compile)
        .function("check", &Page::Check)
        .class_function("checkFileSize", &Page::CheckFileSize)
        .function("fileBuffer", &Page::FileBuffer)
        .function("decodeFile", &Page::DecodeFile)
        .function("encodeFile", &Page::EncodeFile)
        .function("tick", &Page::Tick)
        .function("draw", &Page::Draw)
        .function("pixels", &Page::Pixels)
        .function("changedRect", &Page::ChangedRect)
        .function("lampWidth", &Page::LampWidth)
        .function("lampHeight", &Page::LampHeight)
        .function("lampCount", &Page::LampCount)
        .function("steps", &Page::Steps)
        .function("reset", &Page::Reset)
        .function("timing", &Page::Timing)
        .function("shownStep", &Page::ShownStep)
        .function("flashNote", &Page::FlashNote)
        .function("compileDetached", &Page::CompileDetached)
        .function("patternBuffer", &Page::PatternBuffer)
        .function("adopt", &Page::Adopt)
        .function("pattern", &Page::Pattern)
        .function("playingName", &Page::PlayingName)
        .function("chartSvg", &Page::ChartSvg)
        .function("gridMap", &Page::GridMap)
        .function("gridWindow", &Page::GridWindow)
        .function("gridEdit", &Page::GridEdit);
    emscripten::function("sliders", &Sliders);
    emscripten::function("words", &Words);
    emscripten::function("defaultText", &DefaultText);
    emscripten::function("exportWords", &ExportWords);
    // Qualified in full because the using directive above reaches only blinkcheck::web, not its
    // sibling ja.
    emscripten::function("playingNote", &blinkcheck::ja::PlayingPatternNote);
    emscripten::function("proposedFileName", &ProposedName);
}
