// The scripted Interaction itself: queued answers in order, the safe answer when the
// queue is empty, and refusal of an answer the question does not offer.
#include "core/common/scripted_interaction.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

TEST(ScriptedInteraction, EmptyQueueAnswersWhatChangesNothing) {
    const std::pair<Buttons, Answer> cases[] = {
        {Buttons::Ok, Answer::Ok},
        {Buttons::OkCancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel},
    };
    ScriptedInteraction ui;
    for (auto [buttons, answer] : cases)
        EXPECT_EQ(ui.ask(u"¿Desea continuar?"_s, buttons), answer);
    EXPECT_EQ(ui.input(u"Nombre"_s, u"Título"_s), std::nullopt);
}

TEST(ScriptedInteraction, AnswersInOrderAndRecordsEverything) {
    ScriptedInteraction ui;
    ui.queueAnswer(Answer::Yes);
    ui.queueAnswer(Answer::Cancel);
    ui.queueInput(u"Ejercicio 2024"_s);

    EXPECT_EQ(ui.ask(u"¿Primero?"_s, Buttons::YesNo, Icon::Question, u"Velmarin"_s), Answer::Yes);
    ui.message(u"Listo"_s, Icon::Information);
    EXPECT_EQ(ui.ask(u"¿Segundo?"_s, Buttons::YesNoCancel, Icon::Warning), Answer::Cancel);
    EXPECT_EQ(ui.input(u"Nuevo nombre"_s, u"Renombrar"_s, u"Viejo"_s), u"Ejercicio 2024"_s);
    EXPECT_EQ(ui.unusedAnswers(), 0);

    const auto& events = ui.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].title, u"Velmarin"_s);
    EXPECT_EQ(events[0].buttons, Buttons::YesNo);
    EXPECT_EQ(events[1].kind, ScriptedInteraction::Kind::Message);
    EXPECT_EQ(events[1].icon, Icon::Information);
    EXPECT_EQ(events[2].icon, Icon::Warning);
    EXPECT_EQ(events[3].initial, u"Viejo"_s);
    EXPECT_EQ(events[3].title, u"Renombrar"_s);
}

TEST(ScriptedInteraction, AnswerNotOfferedIsAScriptError) {
    ScriptedInteraction ui;
    ui.queueAnswer(Answer::Yes);
    EXPECT_THROW(ui.ask(u"¿Reintentar?"_s, Buttons::RetryCancel), std::logic_error);
}

TEST(ScriptedInteraction, WaitWindowAndProgress) {
    ScriptedInteraction ui;
    ui.showWait(u"Abriendo Base de Datos..."_s);
    EXPECT_EQ(ui.waitText(), u"Abriendo Base de Datos..."_s);
    ui.hideWait();
    EXPECT_FALSE(ui.waitText().has_value());

    ui.progress().cancelAt(3);
    ui.progress().start(10, u"Procesando"_s);
    qint64 done = 0;
    while (done < 10 && ui.progress().step(done + 1))
        ++done;
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(ui.progress().cancelled());
    EXPECT_EQ(ui.progress().total(), 10);
}

} // namespace
} // namespace zorv
