#pragma once

#include "support/fake_service.h"

#include <nlohmann/json.hpp>

// The service's reply to a read of an edited video's document: `data` with the job id, the
// video file type (unless `data` names one) and a fixed creation time, in a success envelope.
inline FakeService::Reply videoDocumentReply(nlohmann::ordered_json data, const char* jobId = "job")
{
    data["jobId"] = jobId;
    if (!data.contains("fileType")) {
        data["fileType"] = "video";
    }
    data["createdAt"] = "2024-01-01T00:00:00Z";
    return FakeService::Reply::json(nlohmann::ordered_json{{"status", "success"}, {"data", data}});
}
