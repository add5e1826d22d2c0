#include "net/live_request.h"

#include "net/live_agent.h"
#include "net/request_gate.h"

namespace cv {

namespace {

// Both live until the process ends; request threads may still run while it exits.
RequestGate& process_gate()
{
    static auto* gate = new RequestGate();
    return *gate;
}

LiveAgent& process_agent()
{
    static auto* agent = new LiveAgent(live_read_timeout);
    return *agent;
}

} // namespace

bool append_within_body_limit(std::string& body, std::string_view chunk)
{
    if (chunk.size() > live_body_limit - body.size())
        return false;
    body.append(chunk);
    return true;
}

Result<LiveResponse> live_request(const LiveRequest& request)
{
    auto slot = process_gate().take();
    return process_agent().perform(request);
}

} // namespace cv
