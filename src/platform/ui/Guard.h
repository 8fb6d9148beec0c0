#pragma once

// Every event handler that can fail runs inside guard(): an exception becomes an error box and the
// window stays usable; Abort() stops the handler without a box.

#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zant::ui {

// Delphi's EAbort: stops the handler silently.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override;
};

[[noreturn]] void Abort();

// The text shown for an exception that carries no message of its own.
QString unexpectedErrorText();

void guard(QWidget* owner, const std::function<void()>& handler);

// A slot that runs inside the guard, for connect():
//   connect(BtnGuardar, &QPushButton::clicked, this, guarded(this, &TFrmX::BtnGuardarClick));
//   connect(TxtCodigo, &QLineEdit::returnPressed, this, guarded(this, [this] { ... }));
// Arguments of the signal that the slot does not take are dropped, as connect() does.
template <typename Owner, typename Slot>
auto guarded(Owner* owner, Slot slot)
{
    static_assert(std::is_base_of_v<QWidget, Owner>, "the owner of a guarded slot is a window");
    return [owner, slot]<typename... Args>(Args&&... args)
        requires(std::is_member_function_pointer_v<Slot>
                     ? std::is_invocable_v<Slot, Owner*, Args...>
                     : std::is_invocable_v<Slot, Args...>)
    {
        guard(owner, [&] {
            if constexpr (std::is_member_function_pointer_v<Slot>)
                std::invoke(slot, owner, std::forward<Args>(args)...);
            else
                std::invoke(slot, std::forward<Args>(args)...);
        });
    };
}

}  // namespace zant::ui
