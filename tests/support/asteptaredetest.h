#pragma once

#include "platform/eroare.h"

#include <QString>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// Runs a coroutine to its end inside a nested event loop and hands back its result, rethrowing
// what it threw (QCoro::waitFor alone would never return from a task that throws).
template<typename T>
T asteapta(QCoro::Task<T> &&task)
{
    std::exception_ptr eroare;
    if constexpr (std::is_void_v<T>) {
        auto invelis = [&]() -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                eroare = std::current_exception();
            }
        };
        QCoro::waitFor(invelis());
        if (eroare)
            std::rethrow_exception(eroare);
    } else {
        std::optional<T> rezultat;
        auto invelis = [&]() -> QCoro::Task<> {
            try {
                rezultat = co_await std::move(task);
            } catch (...) {
                eroare = std::current_exception();
            }
        };
        QCoro::waitFor(invelis());
        if (eroare)
            std::rethrow_exception(eroare);
        return std::move(*rezultat);
    }
}

// The sentence of the exception a task threw, or a null text when it did not throw.
template<typename T>
QString textulErorii(QCoro::Task<T> &&task)
{
    try {
        asteapta(std::move(task));
    } catch (const std::exception &e) {
        return textEroare(e);
    }
    return {};
}
