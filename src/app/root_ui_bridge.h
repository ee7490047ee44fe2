#pragma once

class MyApp;

// Connects UiBridge to the root control: toasts on the root window, locations through its
// router, choice dialogs as window-modal message boxes and addresses in the desktop's browser;
// installs the save-file dialog of exports and compact mode's window and router too.
// The handlers hold the root weakly: once it is gone the bridge reports it as not mounted.
class RootUiBridge final {
public:
    RootUiBridge() = delete;

    static void install(MyApp* root);
};
