-- A voicing strategy: every degree sounds in the octave nearest to one pitch, so that the hand hardly moves.

parameters = {
    { name = "around", default = 0 }, -- semitones above middle c
}

function solve(chord, pitches, parameters)
    local lowest = math.floor(tonumber(parameters.around)) - 6
    local result = {}
    for degree = 1, 7 do
        local written = pitches[degree] and pitches[degree][1]
        if written and written.degreeValue then -- The chord may lack the degree.
            local pitch = chord.rootPitch + written.degreeValue
            table.insert(result, { pitch = lowest + (pitch - lowest) % 12, octave = 0 })
        end
    end
    return result
end
