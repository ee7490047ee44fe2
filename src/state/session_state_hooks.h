#pragma once

// Installs AuthService's sign-out hooks (AuthService::SignOutHooks): a sign-out marks AuthState
// signed out, and every clearing of the stored session awaits
// ScopeContextViewModel::clearForSignOut(). Call once at start-up before the session service
// runs (tests: before the first test); calling again installs the same hooks. UI thread only.
void installSessionStateHooks();
