#pragma once

// Every event handler that can fail runs inside guard(): an exception becomes an error box and the
// window stays usable; a refusal of the shop's rules (text::Refusal) becomes an information box
// with its message; Abort() stops the handler without a box.

#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zant::ui {

// Delphi's EAbort: stops the handler silently.
class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override;
};

[[noreturn]] void Abort();

// The text shown for an exception that carries no message of its own.
QString unexpectedErrorText();

void guard(QWidget* owner, const std::function<void()>& handler);

// Inside a catch block: shows the exception being handled as guard() does (a refusal in an
// information box, anything else in an error box); SilentAbort shows nothing. For the program's
// outer frames (start-up, event delivery).
void showCurrentException(QWidget* owner);

namespace detail {

template <typename Slot, typename Owner, typename... Args>
concept SlotTakes = std::conditional_t<std::is_member_function_pointer_v<Slot>,
                                       std::is_invocable<Slot, Owner*, Args...>,
                                       std::is_invocable<Slot, Args...>>::value;

template <typename Owner, typename Slot> struct GuardedSlot
{
    Owner* owner;
    Slot slot;

    template <typename... Args>
    requires SlotTakes<Slot, Owner, Args...>
    void operator()(Args&&... args) const
    {
        guard(owner, [&] {
            if constexpr (std::is_member_function_pointer_v<Slot>)
                std::invoke(slot, owner, std::forward<Args>(args)...);
            else
                std::invoke(slot, std::forward<Args>(args)...);
        });
    }
};

} // namespace detail

// A slot that runs inside the guard, for connect():
//   connect(BtnGuardar, &QPushButton::clicked, this, guarded(this, &TFrmX::BtnGuardarClick));
//   connect(TxtCodigo, &QLineEdit::returnPressed, this, guarded(this, [this] { ... }));
// Arguments of the signal that the slot does not take are dropped, as connect() does.
template <typename Owner, typename Slot> auto guarded(Owner* owner, Slot slot)
{
    static_assert(std::is_base_of_v<QWidget, Owner>, "the owner of a guarded slot is a window");
    return detail::GuardedSlot<Owner, Slot>{owner, std::move(slot)};
}

} // namespace zant::ui
