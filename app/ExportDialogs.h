#pragma once
// Showing the pattern now playing to others, from the lamp row's context menu: saving it as
// an animation (GIF, WebP, or a PNG frame) and the timing chart window.

#include <QString>
#include <functional>

#include "AnimationRenderer.h"
#include "ExportLook.h"
#include "FileDialogs.h"
#include "Playback.h"

class QPoint;
class QWidget;

namespace blinkcheck {

class PatternEditor;

// The pattern playing in the window, as the lamp row shows it.
struct PlayingPattern {
    QString title;  // the pattern's name: its title without "*" and the circuit digit
    StepBytes pattern;
    int lampCount = 0;
    LampPictures pictures;  // the unlit and lit bulbs the row shows
    // The sliders, the lamp row's width, and the save dialog's choices (the window's look by
    // default); the format follows the file name chosen.
    ExportLook look;
    // Where the pattern stands, so its chart can edit it: the editor, the title's display
    // row (-1 none) and what runs after each edit.
    PatternEditor* editor = nullptr;
    int titleRow = -1;
    std::function<void()> edited;
};

// The file name a save dialog proposes for the pattern named `name`: the core's
// ProposedFileName as a QString.
QString ProposedFileName(const QString& name, const QString& extension);

// Opens the lamp row's menu at `globalPos`: "アニメーションを保存…" and "タイミングチャート…",
// each working on what `playing` returns when chosen. Errors go to the error report.
void ShowLampRowMenu(QWidget* parent, const QPoint& globalPos,
                     const std::function<PlayingPattern()>& playing);

// Asks for a file name and saves `playing` as the animation its extension names, in a worker
// thread behind a progress dialog that can cancel it; the window goes on playing. Returns at
// once; the file is written (or the error reported) later.
void SaveAnimation(QWidget* parent, const PlayingPattern& playing);

// Opens the timing chart window of `playing`.
void ShowTimingChart(QWidget* parent, const PlayingPattern& playing);

}  // namespace blinkcheck
