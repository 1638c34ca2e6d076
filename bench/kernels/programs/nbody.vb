; Float arithmetic over arrays: the gravity of the sun and the four giant planets stepped in time, then
; their energy.
Const BODIES = 5
Const DAYS_PER_YEAR# = 365.24
Const SOLAR_MASS# = 4 * Pi * Pi
Dim x#(BODIES - 1), y#(BODIES - 1), z#(BODIES - 1)
Dim vx#(BODIES - 1), vy#(BODIES - 1), vz#(BODIES - 1), mass#(BODIES - 1)

Function advance(dt#)
    For i = 0 To BODIES - 1
        For j = i + 1 To BODIES - 1
            dx# = x(i) - x(j) : dy# = y(i) - y(j) : dz# = z(i) - z(j)
            d2# = dx * dx + dy * dy + dz * dz
            mag# = dt / (d2 * Sqr(d2))
            vx(i) = vx(i) - dx * mass(j) * mag
            vy(i) = vy(i) - dy * mass(j) * mag
            vz(i) = vz(i) - dz * mass(j) * mag
            vx(j) = vx(j) + dx * mass(i) * mag
            vy(j) = vy(j) + dy * mass(i) * mag
            vz(j) = vz(j) + dz * mass(i) * mag
        Next
    Next
    For i = 0 To BODIES - 1
        x(i) = x(i) + dt * vx(i)
        y(i) = y(i) + dt * vy(i)
        z(i) = z(i) + dt * vz(i)
    Next
End Function

Function energy#()
    e# = 0
    For i = 0 To BODIES - 1
        e = e + 0.5 * mass(i) * (vx(i) * vx(i) + vy(i) * vy(i) + vz(i) * vz(i))
        For j = i + 1 To BODIES - 1
            dx# = x(i) - x(j) : dy# = y(i) - y(j) : dz# = z(i) - z(j)
            e = e - mass(i) * mass(j) / Sqr(dx * dx + dy * dy + dz * dz)
        Next
    Next
    Return e
End Function

DebugLog "start"
For i = 0 To BODIES - 1
    Read x(i), y(i), z(i), vx(i), vy(i), vz(i), mass(i)
    vx(i) = vx(i) * DAYS_PER_YEAR : vy(i) = vy(i) * DAYS_PER_YEAR : vz(i) = vz(i) * DAYS_PER_YEAR
    mass(i) = mass(i) * SOLAR_MASS
Next
px# = 0 : py# = 0 : pz# = 0
For i = 0 To BODIES - 1
    px = px + vx(i) * mass(i) : py = py + vy(i) * mass(i) : pz = pz + vz(i) * mass(i)
Next
vx(0) = -px / SOLAR_MASS : vy(0) = -py / SOLAR_MASS : vz(0) = -pz / SOLAR_MASS
For steps = 1 To 3000000
    advance 0.01
Next
DebugLog "result " + Int(energy() * 1000000000)

; x, y, z, vx, vy, vz (per day), mass (in solar masses)
Data 0, 0, 0, 0, 0, 0, 1
Data 4.84143144246472090e+00, -1.16032004402742839e+00, -1.03622044471123109e-01
Data 1.66007664274403694e-03, 7.69901118419740425e-03, -6.90460016972063023e-05, 9.54791938424326609e-04
Data 8.34336671824457987e+00, 4.12479856412430479e+00, -4.03523417114321381e-01
Data -2.76742510726862411e-03, 4.99852801234917238e-03, 2.30417297573763929e-05, 2.85885980666130812e-04
Data 1.28943695621391310e+01, -1.51111514016986312e+01, -2.23307578892655734e-01
Data 2.96460137564761618e-03, 2.37847173959480950e-03, -2.96589568540237556e-05, 4.36624404335156298e-05
Data 1.53796971148509165e+01, -2.59193146099879641e+01, 1.79258772950371181e-01
Data 2.68067772490389322e-03, 1.62824170038242295e-03, -9.51592254519715870e-05, 5.15138902046611451e-05
