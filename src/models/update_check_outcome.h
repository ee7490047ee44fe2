#pragma once

// What a check asked for by the user found: an update held, none held, or a failed check.
enum class UpdateCheckOutcome { available, upToDate, error };
