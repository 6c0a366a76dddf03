/*
 * Saves the playing pattern as an animation file or opens its timing chart. For a save, the
 * pattern is checked and the name asked for on the GUI thread; a job then takes its own copy of
 * the pattern and encodes it in a worker thread. While that runs, progress and the cancel request
 * cross between the threads as atomics, and a failure is kept until the worker has been joined and
 * the GUI thread can report it.
 */
#include "ExportDialogs.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

#include "AnimationEncoders.h"
#include "ChartWindow.h"
#include "ErrorReport.h"
#include "ExportNames.h"
#include "FileDialogs.h"
#include "WindowMessages.h"

namespace blinkcheck {

namespace {

// Exports that finish within this many milliseconds show no progress dialog.
constexpr int kProgressAfterMs = 400;

// One export running in a worker thread; deletes itself when done.
class AnimationJob : public QObject {
public:
    AnimationJob(QWidget* parent, QString fileName, PlayingPattern playing)
        : QObject(parent),
          parent_(parent),
          fileName_(std::move(fileName)),
          playing_(std::move(playing))
    {
    }

    // thread_ is still set only when the job is destroyed before Finished ran. The wait is needed
    // because Run uses this object's members until it returns.
    ~AnimationJob() override
    {
        // The window is closing under a running export: stop it; nothing is written.
        if (thread_ != nullptr) {
            cancel_ = true;
            thread_->wait();
            delete thread_;
        }
    }

    void Start(std::int64_t totalFrames)
    {
        progress_ =
            new QProgressDialog(Words(ja::SavingAnimationProgress()), Words(ja::CancelButton()), 0,
                                static_cast<int>(totalFrames), parent_);
        progress_->setWindowTitle(Words(ja::SaveAnimationTitle()));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(kProgressAfterMs);
        // Reaching the last frame must not reset or hide the dialog while the export is still
        // running; Finished closes it.
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        connect(progress_, &QProgressDialog::canceled, this, [this] { cancel_ = true; });
        // Esc rejects the dialog, which since Qt 6.3 hides it without a cancel.
        connect(progress_, &QDialog::rejected, this, [this] { cancel_ = true; });
        // The worker must not touch widgets, so it only stores a count in done_, and this timer
        // copies it to the dialog ten times a second.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] {
            if (progress_ != nullptr) {
                progress_->setValue(static_cast<int>(done_.load()));
            }
        });
        poll->start(100);

        thread_ = QThread::create([this] { Run(); });
        // The job lives in the GUI thread, so this signal is queued and Finished runs there.
        // Connecting before start() keeps a very short export from ending unnoticed.
        connect(thread_, &QThread::finished, this, &AnimationJob::Finished);
        thread_->start();
    }

private:
    void Run()
    {
        try {
            ExportAnimation(QFile::encodeName(fileName_).toStdString(),
                            PlanExport(playing_.look, playing_.pictures), playing_.pattern,
                            playing_.lampCount, [this](std::int64_t done, std::int64_t /*total*/) {
                                done_ = done;
                                return !cancel_.load();
                            });
        } catch (...) {
            // An exception leaving the thread's function would end the program, so Finished
            // rethrows it instead.
            error_ = std::current_exception();
        }
    }

    void Finished()
    {
        // The finished signal comes just before the thread has really ended, and deleting a
        // running QThread is fatal. Clearing the pointer tells the destructor that nothing is left
        // to stop.
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
        if (progress_ != nullptr) {
            // Closing emits canceled, which sets cancel_; that no longer matters, as the worker is
            // done.
            progress_->close();
            progress_->deleteLater();
        }
        if (error_) {
            try {
                std::rethrow_exception(error_);
            } catch (const ExportCancelled&) {
                // The user stopped it; nothing was written.
            } catch (const std::exception& e) {
                ReportError(parent_, e);
            }
        }
        deleteLater();
    }

    QWidget* parent_;
    QString fileName_;
    PlayingPattern playing_;
    // The dialog is a child of the parent window, which may delete it before the job; the pointer
    // then turns null.
    QPointer<QProgressDialog> progress_;
    QThread* thread_ = nullptr;
    std::atomic<std::int64_t> done_{0};
    std::atomic<bool> cancel_{false};
    std::exception_ptr error_;
};

}  // namespace

QString ProposedFileName(const QString& name, const QString& extension)
{
    return QString::fromStdString(ProposedFileName(name.toStdString(), extension.toStdString()));
}

void ShowLampRowMenu(QWidget* parent, const QPoint& globalPos,
                     const std::function<PlayingPattern()>& playing)
{
    QMenu menu(parent);
    QAction* save = menu.addAction(Words(ja::SaveAnimationCommand()));
    QAction* chart = menu.addAction(Words(ja::TimingChartCommand()));
    QAction* chosen = menu.exec(globalPos);
    try {
        // A dismissed menu returns null, which matches neither action. The pattern is fetched only
        // after the choice, so it is the one playing then.
        if (chosen == save) {
            SaveAnimation(parent, playing());
        } else if (chosen == chart) {
            ShowTimingChart(parent, playing());
        }
    } catch (const std::exception& e) {
        ReportError(parent, e);
    }
}

void SaveAnimation(QWidget* parent, const PlayingPattern& playing)
{
    try {
        // This comes before the dialog, so that a failed check is reported before the user has
        // picked a name.
        const CycleTiming timing =
            CheckRenderable(playing.pattern, playing.lampCount,
                            PlanExport(playing.look, playing.pictures).animation);

        FileDialogRequest request;
        request.kind = FileDialogRequest::Mode::Save;
        request.fileName = ProposedFileName(playing.title, QStringLiteral("gif"));
        request.filter = Words(ja::GifLabel()) + QStringLiteral("|*.gif|") +
                         Words(ja::WebpLabel()) + QStringLiteral("|*.webp|") +
                         Words(ja::PngLabel()) + QStringLiteral("|*.png");
        request.defaultExt = QStringLiteral("gif");
        request.title = Words(ja::SaveAnimationTitle());
        request.note = Words(ja::PlayingPatternNote(playing.title.toStdString()));
        // The request points into this copy, so it must outlive the dialog; the caller's look
        // stays as it was.
        PlayingPattern chosenLook = playing;
        request.look = &chosenLook.look;
        const std::optional<QString> chosen = RunFileDialog(parent, request);
        if (!chosen) {
            return;
        }
        QString fileName = *chosen;
        std::optional<ImageFormat> format =
            ImageFormatOf(QFile::encodeName(fileName).toStdString());
        // A name that gives no known format is saved as GIF, with the extension added after
        // whatever it has: "lamp" becomes "lamp.gif".
        if (!format) {
            fileName += QStringLiteral(".gif");
            format = ImageFormat::Gif;
        }
        chosenLook.look.format = *format;
        auto* job = new AnimationJob(parent, fileName, std::move(chosenLook));
        job->Start(timing.framesPerCycle);
    } catch (const std::exception& e) {
        ReportError(parent, e);
    }
}

void ShowTimingChart(QWidget* parent, const PlayingPattern& playing)
{
    try {
        auto* window = new ChartWindow(parent, playing.title, playing.pattern, playing.lampCount);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Without an editor and a title row the chart has no place in the text to write to, so it
        // opens without being tied to one.
        if (playing.editor != nullptr && playing.titleRow >= 0) {
            window->EditIn(playing.editor, playing.titleRow, playing.edited);
        }
        window->show();
    } catch (const std::exception& e) {
        ReportError(parent, e);
    }
}

}  // namespace blinkcheck
