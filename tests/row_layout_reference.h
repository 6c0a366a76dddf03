#pragma once
// What the editor's display rows must be: every paragraph laid out whole at the row width,
// as Qt lays out what the editor shows, and random pattern-like text to compare them on.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <random>
#include <vector>

namespace blinkcheck::testing {

// A display row with where it stands.
struct ReferenceRow {
    QString text;
    int paragraph;
    int segment;
    int start;  // where it starts in the document
};

// The rows of `document` at a row width of `width`, each paragraph laid out whole; an empty
// last row is left out.
inline std::vector<ReferenceRow> FullLayoutRows(const QTextDocument& document, qreal width)
{
    std::vector<ReferenceRow> rows;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout layout(text, document.defaultFont());
        layout.setTextOption(document.defaultTextOption());
        layout.beginLayout();
        int segment = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            rows.push_back({text.mid(line.textStart(), line.textLength()), block.blockNumber(),
                            segment++, block.position() + line.textStart()});
        }
        layout.endLayout();
    }
    if (!rows.empty() && rows.back().text.isEmpty()) {
        rows.pop_back();
    }
    return rows;
}

// Random pattern-like text: short lines, wrapped comments of words, words longer than a
// row (some beyond the length that is laid out window by window), Japanese, TABs, and
// characters beyond the BMP (flags, emoji, rare kanji) in lines long enough to cross
// the 4,096-unit boundaries where Qt splits a paragraph's text into items.
class RandomText {
public:
    explicit RandomText(unsigned seed) : random_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    QString Word(int length)
    {
        static const QString kLetters = QStringLiteral("abcxyzABC0189*;-,.");
        static const QString kJapanese = QStringLiteral("あいうカタナ漢字標準灯滅、。ー１２");
        static const QStringList kAstral = {QStringLiteral("🇯🇵"), QStringLiteral("🇺🇸"),
                                            QStringLiteral("💡"), QStringLiteral("𠮷"),
                                            QStringLiteral("🔆")};
        const int kind = Below(8);
        QString word;
        for (int i = 0; i < length; ++i) {
            if (kind == 0) {
                word += kAstral.at(Below(static_cast<int>(kAstral.size())));
                continue;
            }
            const QString& from = kind < 3 ? kJapanese : kLetters;
            word += from.at(Below(static_cast<int>(from.size())));
        }
        return word;
    }

    QString Line()
    {
        switch (Below(8)) {
            case 0:
                return QString();
            case 1:
                return QStringLiteral("    1110B\t;") + Word(Below(8));
            case 2:
                return QStringLiteral("*4") + Word(1 + Below(12));
            case 3:
                return Word(30 + Below(6000));  // one long word
            case 4:
                return QString(Below(120), QLatin1Char(' ')) + Word(Below(5));
            default: {
                QString line;
                const int words = Below(Below(2) == 0 ? 12 : 600);
                for (int i = 0; i < words; ++i) {
                    line += Word(1 + Below(Below(10) == 0 ? 90 : 9));
                    line += Below(6) == 0 ? QStringLiteral("\t") : QStringLiteral(" ");
                }
                return line;
            }
        }
    }

    QString Text(int lines)
    {
        QStringList text;
        for (int i = 0; i < lines; ++i) {
            text.append(Line());
        }
        return text.join(QLatin1Char('\n'));
    }

private:
    std::mt19937 random_;
};

// The editor's font at its pixel size.
inline QFont EditorFont(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

}  // namespace blinkcheck::testing
