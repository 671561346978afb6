#pragma once

// The refreshes keep a copy of what each widget shows: a new value is stored only when it
// differs, and the caller repaints only then. NaN never equals itself, so it always counts
// as a change.
namespace editorrefresh
{
    template <typename T>
    struct Same
    {
        using Type = T;
    };

    // The value's type follows the field's, so a double or an int converts as in plain assignment.
    template <typename T>
    bool store (T& field, typename Same<T>::Type value)
    {
        if (field == value)
            return false;

        field = value;
        return true;
    }
}
