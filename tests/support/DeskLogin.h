#pragma once

#include "app/Desk.h"
#include "app/LoginLogic.h"
#include "app/LoginWindow.h"

// Logs in with the empty password of a new database instead of waiting in the login window's loop.
inline void logInAtOnce(Desk& desk)
{
    desk.runModal = [](QDialog& dialog) {
        auto& login = static_cast<LoginWindow&>(dialog);
        login.logic().login();
        return login.result();
    };
}
