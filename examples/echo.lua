-- A modification: every note comes back a few times, softer each time.

parameters = {
    { name = "times", default = 3 },
    { name = "delay", default = 0.5 }, -- in quarters
}

function perform(events, parameters)
    local delay = tonumber(parameters.delay)
    local result = {}
    for _, event in ipairs(events) do
        table.insert(result, event)
        if event.type == "note" and not event.isTied then
            event.duration = math.min(event.duration, delay)
            for echo = 1, tonumber(parameters.times) do
                table.insert(result, {
                    type = "note",
                    pitches = event.pitches,
                    offset = event.offset + echo * delay,
                    duration = event.duration,
                    velocity = event.velocity * 0.6 ^ echo,
                })
            end
        end
    end
    return result
end
