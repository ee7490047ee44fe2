#include "widgets/onboarding/substeps/file_upload_card.h"

#include "models/attachment.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

FileUploadCard::FilePicker& installedPicker()
{
    static FileUploadCard::FilePicker picker;
    return picker;
}

std::optional<PickedFileHandle> systemPick(QWidget* parent, const QStringList& extensions)
{
    QString filter;
    if (!extensions.isEmpty()) {
        QStringList globs;
        for (const QString& extension : extensions) {
            globs.append(QStringLiteral("*.") + extension);
        }
        filter = QStringLiteral("Files (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Choose a file"), QString(), filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    return PickedFileHandle{info.fileName(), path, info.size()};
}

// The wide tile the user taps to choose a file.
class FileDropTarget final : public ElegantPressable {
public:
    explicit FileDropTarget(bool chosen)
        : m_chosen(chosen)
    {
        setObjectName(QStringLiteral("file-upload-drop-target"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = ZoomScope::px(this, 12);
        QPen pen(m_chosen ? AppTheme::tokens(this).accent : AppTheme::bdrMedium(this), 1.2);
        if (!m_chosen) {
            pen.setStyle(Qt::DashLine);
        }
        painter.setPen(pen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(box, radius, radius);
        paintPressable(painter, box, 12);
    }

private:
    bool m_chosen;
};

StyledTextLabel* uploadText(const QString& text, const TextStyle& style,
                            StyledTextLabel::ColorSource color, bool wrap = true)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(wrap);
    return label;
}

// What the card commits: the uploaded file's id, its name and its size, in that order.
Json uploadedOutputs(const QString& id, const PickedFileHandle& file)
{
    return Json{{"fileId", id.toStdString()},
                {"fileName", file.fileName.toStdString()},
                {"size", file.size}};
}

} // namespace

void FileUploadCard::setFilePicker(FilePicker picker)
{
    installedPicker() = std::move(picker);
}

QString FileUploadCard::humanSize(qint64 bytes)
{
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    if (bytes < 1048576) {
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    }
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

FileUploadCard::FileUploadCard(SubstepDescriptor descriptor, SubstepCommit onCommit, Upload upload,
                               QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
    , m_upload(std::move(upload))
{
    setObjectName(QStringLiteral("file-upload-") + descriptor.substepId);
    const QString question = SubstepConfig::text(descriptor.config, "question");
    if (descriptor.config.contains("question") && descriptor.config["question"].is_string()) {
        m_question = question;
    }
    m_rationale = SubstepConfig::text(descriptor.config, "rationale");
    m_formats = SubstepConfig::texts(descriptor.config, "acceptedFormats");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void FileUploadCard::pickFile()
{
    if (m_picking || m_uploading) {
        return;
    }
    QPointer<FileUploadCard> self(this);
    m_picking = true;
    m_error.reset();
    rebuild();
    const FilePicker picker = installedPicker() ? installedPicker() : FilePicker(systemPick);
    std::optional<PickedFileHandle> file;
    bool failed = false;
    try {
        file = picker(window(), m_formats);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        return;
    }
    m_picking = false;
    if (failed) {
        m_error = QString::fromUtf8(kPickerFailed);
    } else {
        // A cancelled pick clears an earlier choice too.
        m_picked = file;
    }
    rebuild();
}

void FileUploadCard::clearFile()
{
    if (m_uploading) {
        return;
    }
    m_picked.reset();
    rebuild();
}

void FileUploadCard::submit()
{
    if (!m_picked || m_uploading) {
        return;
    }
    AsyncErrors::detach(runUpload(*m_picked));
}

QCoro::Task<void> FileUploadCard::runUpload(PickedFileHandle file)
{
    QPointer<FileUploadCard> self(this);
    m_uploading = true;
    m_error.reset();
    rebuild();
    const QString path = file.filePath.value_or(QString());
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    const Attachment staged = Attachment::fromLocalFile(
        file.fileName, Attachment::generateId(QStringLiteral("onboarding")), path, mime, file.size);
    const Upload upload = m_upload;
    std::optional<Attachment> uploaded;
    try {
        // The task is named before the wait: temporaries inside an awaited call are freed twice
        // by this compiler.
        QCoro::Task<Attachment> pending = upload(staged, std::function<void(int)>{});
        uploaded = co_await std::move(pending);
    } catch (...) {
        uploaded.reset();
    }
    if (!self) {
        co_return;
    }
    m_uploading = false;
    if (path.isEmpty() || !uploaded || uploaded->uploadStatus() == UploadStatus::Error) {
        m_error = uploaded && uploaded->errorMessage()
                      ? *uploaded->errorMessage()
                      : QStringLiteral("Couldn't upload that file. Try again.");
        rebuild();
        co_return;
    }
    // An already stored copy stands for the file.
    const QString id =
        uploaded->uploadStatus() == UploadStatus::Duplicate && uploaded->duplicateOf()
            ? uploaded->duplicateOf()->id()
            : uploaded->id();
    rebuild();
    const SubstepCommit commit = m_onCommit;
    if (commit) {
        commit(SubstepResult{uploadedOutputs(id, file)});
    }
}

void FileUploadCard::rebuild()
{
    if (m_body) {
        m_body->hide();
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
    }
    auto* card = new ElegantCard;
    card->setRadius(14);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 12));
    m_body = card;
    m_layout->addWidget(card);
    if (m_question) {
        body->addWidget(uploadText(*m_question, AppTheme::headlineSmall,
                                   [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    }
    if (!m_rationale.isEmpty()) {
        body->addWidget(uploadText(m_rationale, AppTheme::labelMedium,
                                   [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    }
    const bool chosen = m_picked.has_value();
    auto* drop = new FileDropTarget(chosen);
    drop->setTappable(!m_picking && !m_uploading);
    drop->setAccessibleName(chosen ? m_picked->fileName : QStringLiteral("Tap to choose a file"));
    connect(drop, &ElegantPressable::tapped, this, [this] { pickFile(); });
    auto* row = new QHBoxLayout(drop);
    row->setContentsMargins(ZoomScope::pxi(this, 18), ZoomScope::pxi(this, 18),
                            ZoomScope::pxi(this, 18), ZoomScope::pxi(this, 18));
    row->setSpacing(ZoomScope::pxi(this, 14));
    auto* icon = new LineIconView(
        chosen ? AppIcons::file : AppIcons::upload, 26, [chosen](const QWidget* w) {
            return chosen ? AppTheme::accentText(w, AppTheme::tokens(w).accent)
                          : AppTheme::txtSecondary(w);
        });
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto* text = new QWidget;
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 2));
    const QString title = chosen      ? m_picked->fileName
                          : m_picking ? QStringLiteral("Opening file picker…")
                                      : QStringLiteral("Tap to choose a file");
    const QString subtitle =
        chosen ? humanSize(m_picked->size)
               : QStringLiteral("Drag and drop also works in your OS file dialog.");
    auto* titleLabel = uploadText(
        title, TextStyles::labelStrong, [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        false);
    titleLabel->setObjectName(QStringLiteral("file-upload-title"));
    column->addWidget(titleLabel);
    auto* subtitleLabel = uploadText(subtitle, AppTheme::labelSmall,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    subtitleLabel->setObjectName(QStringLiteral("file-upload-subtitle"));
    column->addWidget(subtitleLabel);
    row->addWidget(text, 1);
    if (chosen) {
        auto* change = new TextActionButton(
            QStringLiteral("Change"), TextStyles::labelStrong,
            [](const QWidget* w) { return AppTheme::accentText(w, AppTheme::tokens(w).accent); },
            m_uploading ? std::function<void()>() : std::function<void()>([this] { clearFile(); }));
        change->setObjectName(QStringLiteral("file-upload-clear"));
        change->setAccessibleName(QStringLiteral("Change"));
        row->addWidget(change);
    }
    m_drop = drop;
    body->addWidget(drop);
    if (!m_formats.isEmpty()) {
        auto* formats = uploadText(
            QStringLiteral("Accepted formats: ") + m_formats.join(QStringLiteral(", ")),
            AppTheme::labelSmall, [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        formats->setObjectName(QStringLiteral("file-upload-formats"));
        body->addWidget(formats);
    }
    if (m_error) {
        auto* error = uploadText(*m_error, AppTheme::labelMedium,
                                 [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; });
        error->setObjectName(QStringLiteral("file-upload-error"));
        body->addWidget(error);
    }
    m_continue =
        new PrimaryButton(m_uploading ? QStringLiteral("Uploading…") : QStringLiteral("Continue"),
                          chosen && !m_uploading ? std::function<void()>([this] { submit(); })
                                                 : std::function<void()>());
    m_continue->setObjectName(QStringLiteral("file-upload-continue"));
    m_continue->setAccessibleName(QStringLiteral("Continue"));
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(m_continue);
    body->addLayout(footer);
}
