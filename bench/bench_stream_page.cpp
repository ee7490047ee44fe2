// A long reply streamed into the chat page at 200 tokens a second, measured as the reader sees
// it: the UI thread's longest busy stretches (the stalls that delay input and frames), how often
// the streaming bubble is repainted per 60 Hz frame, and the UI thread's CPU time per token near
// 1,000 and near 20,000 characters of reply. The fake service streams from its own thread.
//
// Prints "RESULT key=value" lines; bench/run puts them into its table.

#include "bench_application.h"
#include "bench_service.h"

#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "theme/app_fonts.h"
#include "theme/ui/window_frame_pacer.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/conversation_view.h"

#include <QLoggingCategory>
#include <QSet>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kTokensPerSecond = 200;
constexpr int kReplyChars = 21000;
constexpr double kFrameMs = 1000.0 / 60.0;

// A reply in the agent's usual shape (headings, paragraphs, lists, now and then a table), cut
// into tokens of a word each with its space.
QStringList replyTokens()
{
    static const std::array<const char*, 4> kParagraphs = {
        "The lunch menu carried most of the **growth**, with weekday covers up again and the "
        "`Riverside` site the only one shrinking. ",
        "Staffing held steady, and the new rota cut overtime by a fifth without longer waits at "
        "the pass. ",
        "Rent per seat is highest where covers fall, so the review starts with the sites that "
        "lost the most evenings. ",
        "Supplier prices rose twice this quarter; the menu absorbed the first rise and passed on "
        "the second. "};
    QString text;
    int section = 0;
    while (text.size() < kReplyChars) {
        ++section;
        text += QStringLiteral("## Section %1: what changed\n\n").arg(section);
        for (int p = 0; p < 3; ++p) {
            text += QString::fromUtf8(kParagraphs[size_t((section + p) % 4)]);
            text += QString::fromUtf8(kParagraphs[size_t((section + p + 1) % 4)]);
            text += QStringLiteral("\n\n");
        }
        text += QStringLiteral("1. Move the tasting menu to Thursdays\n2. Brief the team on the "
                               "rota\n3. Review on Monday\n\n");
        if (section % 3 == 0) {
            text += QStringLiteral("| Site | Covers | Change |\n|:--|--:|--:|\n| Harbour | 1,240 "
                                   "| +12% |\n| Riverside | 655 | -3% |\n\n");
        }
    }
    QStringList tokens;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\n')) {
            tokens.append(text.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        tokens.append(text.mid(start));
    }
    return tokens;
}

QByteArray sse(const Json& event)
{
    return QByteArray("data: ") + QByteArray::fromStdString(event.dump()) + "\n\n";
}

struct Sample {
    qint64 atNs = 0;
    qint64 cpuNs = 0;
    qsizetype chars = 0;
    int tokensSeen = 0;
};

// UI-thread CPU per token between the first sample at or past `from` characters and the last
// one at or before `to`; tokens are counted by characters, at the reply's mean token length.
double costPerTokenUs(const std::vector<Sample>& samples, qsizetype from, qsizetype to,
                      double charsPerToken)
{
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    for (const Sample& s : samples) {
        if (!first && s.chars >= from) {
            first = &s;
        }
        if (s.chars <= to) {
            last = &s;
        }
    }
    if (!first || !last || last->chars <= first->chars) {
        return 0;
    }
    const double tokens = double(last->chars - first->chars) / charsPerToken;
    return double(last->cpuNs - first->cpuNs) / 1000.0 / tokens;
}

} // namespace

int main(int argc, char** argv)
{
    // The engine's debug lines would measure the console instead.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();

    const QStringList tokens = replyTokens();
    qsizetype replyChars = 0;
    for (const QString& token : tokens) {
        replyChars += token.size();
    }
    const double charsPerToken = double(replyChars) / double(tokens.size());

    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_stream_page: the fake service did not start\n", stderr);
        return 1;
    }
    service.script([&tokens](FakeService& fake) {
        QList<FakeService::Chunk> chunks;
        chunks.append({sse(Json{{"metadata", {{"type", "status"}, {"message", "Writing"}}}})});
        const std::chrono::milliseconds gap(1000 / kTokensPerSecond);
        for (const QString& token : tokens) {
            chunks.append({sse(Json{{"text", token.toStdString()},
                                    {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}}),
                           gap});
        }
        chunks.append({QByteArray("data: [DONE]\n\n"), gap});
        fake.on("POST", QStringLiteral("/conversation/respond"),
                FakeService::Reply::stream(chunks, 200, "text/event-stream"));
    });

    ChatWidget::Options options;
    options.chatContext = ChatContext::general;
    options.initialQuery = QStringLiteral("Plan my quarter");
    ChatWidget page(std::move(options));
    page.resize(1100, 900);
    // The page is the window here: paced as the app paces its main window.
    WindowFramePacer::install(&page);
    page.show();

    // The stream starts once the initial query is sent.
    if (!benchWaitUntil([&page] { return page.chat()->isStreaming(); }, 10000)) {
        std::fputs("bench_stream_page: the reply did not start\n", stderr);
        return 1;
    }

    // Bubble repaints: a dispatch of the loop in which the streaming bubble (or anything in it)
    // was painted counts once.
    std::vector<double> repaintsAtMs;
    bool paintedThisDispatch = false;
    const qint64 startNs = benchNowNs();
    const auto bubble = [&page]() -> QWidget* {
        ConversationView* view = page.conversationView();
        TranscriptView* transcript = view ? view->transcript() : nullptr;
        if (!transcript || transcript->rowCount() == 0) {
            return nullptr;
        }
        return transcript->rowView(transcript->rowCount() - 1);
    };
    // The widgets of the bubble that each repaint painted.
    QSet<QString> paintedNames;
    std::vector<QString> repaintWidgets;
    // The likely sender of each repaint (see below).
    std::vector<QString> repaintCauses;
    // What the loop dispatched just before each repaint: the likely sender of the update.
    QString current;
    QString previous;
    std::map<QString, int> causes;
    app.observer = [&](QObject* receiver, QEvent* event, bool nested) {
        if (!nested) {
            current = QString::number(int(event->type())) + QLatin1Char(' ') +
                      QString::fromLatin1(receiver->metaObject()->className());
        }
        if (event->type() != QEvent::Paint || !receiver->isWidgetType()) {
            return;
        }
        QWidget* painted = static_cast<QWidget*>(receiver);
        QWidget* row = bubble();
        if (row && (painted == row || row->isAncestorOf(painted))) {
            paintedThisDispatch = true;
            paintedNames.insert(QString::fromLatin1(painted->metaObject()->className()));
        }
    };
    app.afterDispatch = [&](QObject*, QEvent*) {
        if (paintedThisDispatch) {
            repaintsAtMs.push_back(double(benchNowNs() - startNs) / 1e6);
            ++causes[previous];
            repaintCauses.push_back(previous);
            QStringList names(paintedNames.begin(), paintedNames.end());
            names.sort();
            repaintWidgets.push_back(names.join(QLatin1Char(',')));
            paintedNames.clear();
            paintedThisDispatch = false;
        }
        previous = current;
    };

    std::vector<Sample> samples;
    const auto sample = [&] {
        const QList<Message> messages = page.chat()->messages();
        const qsizetype chars = messages.isEmpty() ? 0 : messages.last().content().size();
        samples.push_back({benchNowNs(), benchThreadCpuNs(), chars, 0});
    };
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    sampler.setInterval(50);
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sample();
    sampler.start();
    app.startStretches();

    // The stream's end is seen within 10 ms.
    (void)benchWaitUntil([&page] { return !page.chat()->isStreaming(); }, 120000);
    const qint64 endNs = benchNowNs();
    app.stopStretches();
    sampler.stop();
    sample();
    app.observer = nullptr;
    app.afterDispatch = nullptr;
    if (page.chat()->isStreaming()) {
        std::fputs("bench_stream_page: the reply did not end within two minutes\n", stderr);
        return 1;
    }

    const double seconds = double(endNs - startNs) / 1e9;
    const qsizetype shown = samples.back().chars;
    const std::vector<double>& stretches = app.stretchesMs();
    const double frames = seconds * 1000.0 / kFrameMs;
    std::vector<int> perFrame(size_t(frames) + 2, 0);
    for (const double at : repaintsAtMs) {
        ++perFrame[std::min(perFrame.size() - 1, size_t(at / kFrameMs))];
    }
    const int mostInFrame =
        perFrame.empty() ? 0 : *std::max_element(perFrame.begin(), perFrame.end());
    int framesWithMore = 0;
    for (const int n : perFrame) {
        framesWithMore += n > 1 ? 1 : 0;
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < repaintsAtMs.size(); ++i) {
        gaps.push_back(repaintsAtMs[i] - repaintsAtMs[i - 1]);
    }

    for (const auto& [cause, count] : causes) {
        std::fprintf(stderr, "repaints after event %s: %d\n", qPrintable(cause), count);
    }
    // What the repaints less than a frame after the one before painted.
    std::map<QString, int> close;
    for (size_t i = 1; i < repaintsAtMs.size(); ++i) {
        if (repaintsAtMs[i] - repaintsAtMs[i - 1] < kFrameMs) {
            ++close[repaintWidgets[i - 1] + QStringLiteral(" then ") + repaintWidgets[i]];
        }
    }
    for (const auto& [widgets, count] : close) {
        std::fprintf(stderr, "repaints within a frame: %s: %d\n", qPrintable(widgets), count);
    }
    // When each such pair came and after what.
    for (size_t i = 1; i < repaintsAtMs.size(); ++i) {
        if (repaintsAtMs[i] - repaintsAtMs[i - 1] < kFrameMs) {
            std::fprintf(stderr, "  at %.1f ms, %.2f ms apart: after %s, then after %s\n",
                         repaintsAtMs[i - 1], repaintsAtMs[i] - repaintsAtMs[i - 1],
                         qPrintable(repaintCauses[i - 1]), qPrintable(repaintCauses[i]));
        }
    }

    const double cost1k = costPerTokenUs(samples, 500, 1500, charsPerToken);
    const double cost20k = costPerTokenUs(samples, 19500, 20500, charsPerToken);

    benchResult("stream_tokens", double(tokens.size()));
    benchResult("stream_chars_shown", double(shown));
    benchResult("stream_seconds", seconds);
    benchResult("stream_tokens_per_s", double(tokens.size()) / seconds);
    benchResult("stall_p50_ms", benchQuantile(stretches, 0.50));
    benchResult("stall_p99_ms", benchQuantile(stretches, 0.99));
    benchResult("stall_max_ms", benchQuantile(stretches, 1.0));
    benchResult("stall_count", double(stretches.size()));
    benchResult("bubble_repaints", double(repaintsAtMs.size()));
    benchResult("bubble_repaints_per_frame", double(repaintsAtMs.size()) / frames);
    benchResult("bubble_repaints_most_in_frame", mostInFrame);
    benchResult("bubble_frames_with_more_than_one", framesWithMore);
    benchResult("bubble_repaint_gap_min_ms", benchQuantile(gaps, 0.0));
    benchResult("bubble_repaint_gap_p50_ms", benchQuantile(gaps, 0.5));
    benchResult("token_cost_us_1k", cost1k);
    benchResult("token_cost_us_20k", cost20k);
    benchResult("token_cost_ratio", cost1k > 0 ? cost20k / cost1k : 0);
    return 0;
}
