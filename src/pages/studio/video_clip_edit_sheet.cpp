#include "pages/studio/video_clip_edit_sheet.h"

#include "state/studio/video_scenes_rules.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

double clipNumber(const nlohmann::ordered_json& clip, const char* key, double fallback)
{
    const auto found = clip.find(key);
    return found != clip.end() && found->is_number() ? found->get<double>() : fallback;
}

ElegantTextField* secondsField(const QString& label, const QString& text, QWidget* parent)
{
    auto* field = new ElegantTextField(parent);
    field->setLabelText(label);
    field->setAccessibleName(label);
    field->setKeyboardType(ElegantTextField::KeyboardType::number);
    field->setText(text);
    auto* suffix = new StyledTextLabel(QStringLiteral("s"), TextStyles::bodyMedium,
                                       [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    field->setSuffix(suffix);
    return field;
}

} // namespace

VideoClipEditSheet::VideoClipEditSheet(Json clip, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
{
    setObjectName(QStringLiteral("VideoClipEditSheet"));
    m_speed = clipNumber(m_clip, "speed", 1);
    m_gain = std::clamp(clipNumber(m_clip, "gain", 1), 0.0, 10.0);
    const qint64 in = qint64(clipNumber(m_clip, "sourceIn", 0));
    const qint64 out = qint64(clipNumber(m_clip, "sourceOut", 0));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    m_start = secondsField(QStringLiteral("Start"), VideoScenesRules::secondsText(in), this);
    m_end = secondsField(QStringLiteral("End"), VideoScenesRules::secondsText(out), this);
    m_start->setObjectName(QStringLiteral("clipStart"));
    m_end->setObjectName(QStringLiteral("clipEnd"));
    fields->addWidget(m_start, 1);
    fields->addWidget(m_end, 1);
    column->addLayout(fields);
    m_error = new StyledTextLabel(
        QString(), TextStyles::bodySmall,
        [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; }, this);
    m_error->setObjectName(QStringLiteral("clipError"));
    // The sheet is measured once when it opens: the message keeps its line while hidden, so
    // showing it does not push "Done" out of the sheet.
    QSizePolicy keepLine = m_error->sizePolicy();
    keepLine.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(keepLine);
    m_error->hide();
    column->addWidget(m_error);

    m_speedText = new StyledTextLabel(
        QString(), TextStyles::labelMedium,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this);
    column->addWidget(m_speedText);
    m_speedSlider = new QSlider(Qt::Horizontal, this);
    m_speedSlider->setObjectName(QStringLiteral("clipSpeed"));
    m_speedSlider->setAccessibleName(QStringLiteral("Speed"));
    m_speedSlider->setRange(0, 30);
    m_speedSlider->setValue(int(std::lround((std::clamp(m_speed, 0.5, 2.0) - 0.5) / 0.05)));
    column->addWidget(m_speedSlider);
    m_gainText = new StyledTextLabel(
        QString(), TextStyles::labelMedium,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this);
    column->addWidget(m_gainText);
    m_gainSlider = new QSlider(Qt::Horizontal, this);
    m_gainSlider->setObjectName(QStringLiteral("clipGain"));
    m_gainSlider->setAccessibleName(QStringLiteral("Volume"));
    m_gainSlider->setRange(0, 100);
    m_gainSlider->setValue(int(std::lround(m_gain / 0.1)));
    column->addWidget(m_gainSlider);
    m_done = new PrimaryButton(QStringLiteral("Done"), {}, this);
    m_done->setObjectName(QStringLiteral("clipDone"));
    m_done->setAccessibleName(QStringLiteral("Done"));
    m_done->setWidth(PrimaryButton::kFill);
    column->addSpacing(4);
    column->addWidget(m_done);

    // Moving a slider changes its value at once; a stored value outside the slider's range
    // stays until the user moves it.
    connect(m_speedSlider, &QSlider::valueChanged, this, [this](int step) {
        m_speed = 0.5 + step * 0.05;
        sync();
    });
    connect(m_gainSlider, &QSlider::valueChanged, this, [this](int step) {
        m_gain = step * 0.1;
        sync();
    });
    connect(m_start, &ElegantTextField::textEdited, this, [this] { validate(); });
    connect(m_end, &ElegantTextField::textEdited, this, [this] { validate(); });
    sync();
}

QString VideoClipEditSheet::speedLabel() const
{
    return QStringLiteral("Speed  ") + QString::number(m_speed, 'f', 2) + QStringLiteral("×");
}

QString VideoClipEditSheet::gainLabel() const
{
    return QStringLiteral("Volume  ") + QString::number(std::lround(m_gain * 100)) +
           QStringLiteral("%");
}

void VideoClipEditSheet::validate()
{
    const std::optional<QString> message =
        VideoScenesRules::validationMessage(m_start->text(), m_end->text());
    if (message != m_errorText) {
        m_errorText = message;
    }
    sync();
}

void VideoClipEditSheet::sync()
{
    m_speedText->setText(speedLabel());
    m_gainText->setText(gainLabel());
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(bool(m_errorText));
    const bool valid = VideoScenesRules::isValid(m_start->text(), m_end->text());
    m_done->setOnPressed(valid ? std::function<void()>([this] { finish(); })
                               : std::function<void()>());
}

VideoClipEditSheet::Json VideoClipEditSheet::result() const
{
    return VideoScenesRules::appliedClip(m_clip, m_start->text().trimmed().toDouble(),
                                         m_end->text().trimmed().toDouble(), m_speed, m_gain);
}

void VideoClipEditSheet::finish()
{
    if (auto* route = ElegantRoute::of(this)) {
        route->pop(QVariant(QString::fromStdString(result().dump())));
    }
}

QCoro::Task<std::optional<VideoClipEditSheet::Json>>
VideoClipEditSheet::edit(QWidget* context, QString title, Json clip)
{
    auto* sheet = new VideoClipEditSheet(std::move(clip));
    ElegantSheetOptions options;
    options.title = title;
    options.scrollable = true;
    const std::optional<QVariant> value = co_await showElegantSheetValue(context, sheet, options);
    if (!value || !value->isValid()) {
        co_return std::nullopt;
    }
    Json parsed = Json::parse(value->toString().toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        co_return std::nullopt;
    }
    co_return parsed;
}
