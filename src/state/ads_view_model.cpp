#include "state/ads_view_model.h"

AdsViewModel::AdsViewModel(QObject* parent) : QObject(parent) {}
