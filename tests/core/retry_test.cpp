// The retry rule on a fake clock: a step that fails a given number of times, each
// failure taking a given time, and the answers the user gives.
#include "core/common/retry.h"
#include "core/common/retry_pause.h"
#include "core/common/scripted_interaction.h"
#include "jet/sqlite_error.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;

constexpr int kLocked = jet::kErrTableLocked;

// A clock that moves only when the step says so, and a step that fails `failures`
// times (each failure `cost` long) before it returns 42.
class RetryFixture {
public:
    RetryFixture(int failures, std::chrono::milliseconds cost)
        : m_failures(failures)
        , m_cost(cost) {}

    int runStep() {
        ++calls;
        if (calls > m_failures) return 42;
        now += m_cost;
        throw jet::Error(kLocked, "No se pudo actualizar; actualmente bloqueado.");
    }
    RetryRule rule() {
        return RetryRule(ui, [this] { return now; });
    }

    ScriptedInteraction ui;
    std::chrono::steady_clock::time_point now{};
    int calls = 0;
    // Silent retries take no real time here: the rule's pauses are only counted.
    std::vector<std::chrono::milliseconds> pauses;
    ScopedRetryPause pause{[this](std::chrono::milliseconds p) { pauses.push_back(p); }};

private:
    int m_failures;
    std::chrono::milliseconds m_cost;
};

struct RetryCase {
    const char* name;
    int failures;
    std::chrono::milliseconds cost; // time each failure takes
    std::vector<Answer> answers;
    int questions;
    bool cancelled;
    int calls;
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class RetryRuleRun : public testing::TestWithParam<RetryCase> {};

TEST_P(RetryRuleRun, RetriesSilentlyThenAsks) {
    const auto& c = GetParam();
    RetryFixture f(c.failures, c.cost);
    for (Answer a : c.answers)
        f.ui.queueAnswer(a);
    std::optional<int> result;
    bool cancelled = false;
    try {
        result = f.rule().run([&] { return f.runStep(); });
    } catch (const RetryCancelled& e) {
        cancelled = true;
        EXPECT_EQ(e.error.number(), kLocked);
    }
    EXPECT_EQ(cancelled, c.cancelled);
    if (!c.cancelled) {
        EXPECT_EQ(result, 42);
    }
    EXPECT_EQ(f.calls, c.calls);
    EXPECT_EQ(f.ui.eventsOf(Kind::Question).size(), std::size_t(c.questions));
    EXPECT_EQ(f.ui.unusedAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetryRuleRun,
    testing::Values(
        RetryCase{"SilentWithinFiveSeconds", 3, 1000ms, {}, 0, false, 4},
        RetryCase{"FiveWholeSecondsStillSilent", 1, 5999ms, {}, 0, false, 2},
        RetryCase{"SixSecondsAsksAndRetries", 1, 6000ms, {Answer::Retry}, 1, false, 2},
        RetryCase{"CancelAbandons", 5, 6000ms, {Answer::Cancel}, 1, true, 1},
        RetryCase{"NobodyThereCancels", 5, 6000ms, {}, 1, true, 1},
        // Failures at 3 s (silent), 6 s (asked; Retry restarts the clock) and 9 s, which
        // is only 3 s after the restart and so silent again.
        RetryCase{"RetryRestartsTheClock", 3, 3000ms, {Answer::Retry}, 1, false, 4},
        RetryCase{"AsksAtEverySlowFailure",
                  3,
                  6000ms,
                  {Answer::Retry, Answer::Retry, Answer::Retry},
                  3,
                  false,
                  4},
        RetryCase{"CancelAfterRetry", 3, 6000ms, {Answer::Retry, Answer::Cancel}, 2, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// What each kind of failure gets: a step failing every time with the error, on a clock
// that moves only by the pauses the rule takes.
struct KindCase {
    const char* name;
    int error;
    int minCalls; // before the question, or before the refusal
    int maxCalls;
    int questions;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class RetryRuleKinds : public testing::TestWithParam<KindCase> {};

TEST_P(RetryRuleKinds, RetriesOnlyWhatCanGoAway) {
    const auto& c = GetParam();
    ScriptedInteraction ui;
    std::chrono::steady_clock::time_point now{};
    std::vector<std::chrono::milliseconds> pauses;
    // The pause given to the rule itself steps its clock: attempts are counted, not timed.
    RetryRule rule(
        ui, [&] { return now; },
        [&](std::chrono::milliseconds p) {
            pauses.push_back(p);
            now += p;
        });
    int calls = 0;
    try {
        rule.run([&] {
            ++calls;
            throw jet::Error(c.error, "falla");
        });
        FAIL() << "the step never succeeds";
    } catch (const RetryCancelled& e) {
        EXPECT_EQ(e.error.number(), c.error);
    }
    EXPECT_GE(calls, c.minCalls);
    EXPECT_LE(calls, c.maxCalls);
    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), std::size_t(c.questions));
    // The pauses grow and stay short: a busy file is neither hammered nor left waiting.
    for (std::size_t i = 1; i < pauses.size(); ++i) {
        EXPECT_GE(pauses[i], pauses[i - 1]);
        EXPECT_LE(pauses[i], 200ms);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetryRuleKinds,
    testing::Values(
        // About thirty tries in five seconds of growing pauses, where a loop without pauses
        // made tens of thousands.
        KindCase{"BusyIsRetriedWithPausesThenAsked", jet::kErrTableLocked, 20, 60, 1},
        KindCase{"LockedTableLikewise", jet::kErrCouldNotLock, 20, 60, 1},
        KindCase{"DiskFullAsksAtOnce", jet::kErrDiskFull, 1, 1, 1},
        KindCase{"ReadOnlyFileAsksAtOnce", jet::kErrNotUpdatable, 1, 1, 1},
        KindCase{"ReadOnlyFolderAsksAtOnce", jet::kErrFolderReadOnly, 1, 1, 1},
        KindCase{"DiskErrorAsksAtOnce", jet::kErrDiskIo, 1, 1, 1},
        KindCase{"DuplicateKeyAsksAtOnce", jet::kErrDuplicateKey, 1, 1, 1},
        KindCase{"WrongPasswordIsNeverRetried", jet::kErrWrongPassword, 1, 1, 0},
        KindCase{"ForeignFileIsNeverRetried", jet::kErrNotDatabase, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RetryRule, PausesGrowWithTheWaitUpToTheirCap) {
    EXPECT_EQ(retryPauseAfter(0ms), 2ms);
    EXPECT_EQ(retryPauseAfter(10ms), 5ms);
    EXPECT_EQ(retryPauseAfter(300ms), 150ms);
    EXPECT_EQ(retryPauseAfter(5000ms), 200ms);
}

TEST(RetryRule, RestoresThePointerAsksThenShowsTheHourglass) {
    RetryFixture f(1, 7s);
    f.ui.queueAnswer(Answer::Retry);
    EXPECT_EQ(f.rule().run([&] { return f.runStep(); }), 42);

    const auto& events = f.ui.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Busy);
    EXPECT_FALSE(events[0].busy);
    EXPECT_EQ(events[1].kind, Kind::Question);
    EXPECT_EQ(events[1].text, u"Se ha producido el error 3260. No se pudo actualizar; actualmente "
                              u"bloqueado. ¿Desea reintentar?"_s);
    EXPECT_EQ(events[1].icon, Icon::Question);
    EXPECT_EQ(events[1].buttons, Buttons::RetryCancel);
    EXPECT_EQ(events[2].kind, Kind::Busy);
    EXPECT_TRUE(events[2].busy);
}

TEST(RetryRule, OtherFailuresAreNotRetried) {
    ScriptedInteraction ui;
    int calls = 0;
    RetryRule rule(ui);
    EXPECT_THROW(rule.run([&] {
        ++calls;
        throw std::runtime_error("not a database failure");
    }),
                 std::runtime_error);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ui.events().empty());
}

TEST(RetryRule, RunsStepsWithoutAResult) {
    ScriptedInteraction ui;
    int calls = 0;
    ScopedRetryPause noWait([](std::chrono::milliseconds) {});
    RetryRule(ui).run([&] {
        if (++calls < 3) throw jet::Error(jet::kErrCouldNotLock, "bloqueado");
    });
    EXPECT_EQ(calls, 3);
}

TEST(RetryRule, QuestionText) {
    struct Case {
        int number;
        const char* description; // UTF-8, as the SQL layer gives it
        QString question;
    };
    const Case cases[] = {
        {3024, "No se encontró el archivo 'Año 2024.mdb'.",
         u"Se ha producido el error 3024. No se encontró el archivo 'Año 2024.mdb'. ¿Desea "
         u"reintentar?"_s},
        {440, "Error de automatización",
         u"Error de automatización. Salga de Velmarin y entre nuevamente, es probable que este "
         u"error se corrija saliendo del programa. ¿Desea reintentar?"_s},
        // Only the exact description gets the special text.
        {440, "Error de automatización.",
         u"Se ha producido el error 440. Error de automatización. ¿Desea reintentar?"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetryRule::questionFor(jet::Error(c.number, c.description)), c.question);
}

} // namespace
} // namespace zorv
