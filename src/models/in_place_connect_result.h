#pragma once

// How a one-call connect flow ended.
enum class InPlaceConnectResult { success, failed, cancelled };
