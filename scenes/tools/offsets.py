"""The outline of a closed path moved out or in by a distance, as a path of lines and cubic
curves: the edges of a round-joined stroke around it. Each piece is fitted to the true offset
and split until it lies within a tolerance of it; corners get a round arc on their open side
and are cut where the two offsets cross on the other. An outline that cannot be followed so
(a curve tighter than the distance, a part thinner than twice it, more than one loop) gives
None, and the result is checked by sampling before it is given."""

import math
import re

from svgkit import num

SAMPLES = 24  # points a piece is checked at
DEPTH = 7     # how often a piece may be split


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def _add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def _unit(v):
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n) if n > 1e-12 else None


def _cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def parse(d):
    """One closed subpath of absolute M, L, Q, C and Z as [(p0, p1, p2, p3)] cubics (lines with
    their control points on them), or None for anything else."""
    tokens = re.findall(r"[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", d)
    segs, at, start, i = [], None, None, 0
    try:
        while i < len(tokens):
            op = tokens[i]
            i += 1
            need = {"M": 2, "L": 2, "Q": 4, "C": 6, "Z": 0}.get(op)
            if need is None:
                return None
            v = [float(x) for x in tokens[i:i + need]]
            if len(v) < need:
                return None
            i += need
            pts = [(v[k], v[k + 1]) for k in range(0, need, 2)]
            if op == "M":
                if start is not None:
                    return None
                at = start = pts[0]
            elif at is None or start is None:
                return None
            elif op == "L":
                segs.append((at, _add(at, _sub(pts[0], at), 1 / 3), _add(at, _sub(pts[0], at), 2 / 3), pts[0]))
                at = pts[0]
            elif op == "Q":
                c, e = pts
                segs.append((at, _add(at, _sub(c, at), 2 / 3), _add(e, _sub(c, e), 2 / 3), e))
                at = e
            elif op == "C":
                segs.append((at, pts[0], pts[1], pts[2]))
                at = pts[2]
            else:
                if i != len(tokens):
                    return None
                if math.dist(at, start) > 1e-9:
                    segs.append((at, _add(at, _sub(start, at), 1 / 3), _add(at, _sub(start, at), 2 / 3), start))
                return [s for s in segs if max(math.dist(s[0], p) for p in s[1:]) > 1e-9] or None
    except ValueError:
        return None
    return None  # not closed


def _point(c, t):
    u = 1 - t
    return tuple(u * u * u * c[0][k] + 3 * u * u * t * c[1][k] + 3 * u * t * t * c[2][k] + t * t * t * c[3][k] for k in (0, 1))


def _deriv(c, t):
    u = 1 - t
    return tuple(3 * u * u * (c[1][k] - c[0][k]) + 6 * u * t * (c[2][k] - c[1][k]) + 3 * t * t * (c[3][k] - c[2][k]) for k in (0, 1))


def _tangent(c, t):
    """The unit direction of travel at t; at an end whose control point sits on it, towards
    the next control point that does not."""
    d = _unit(_deriv(c, t))
    if d is None and t in (0, 1):
        pts = c if t == 0 else c[::-1]
        for p in pts[1:]:
            d = _unit(_sub(p, pts[0]))
            if d is not None:
                return d if t == 0 else (-d[0], -d[1])
    return d


def _split(c, t):
    """The cubic's pieces before and after t."""
    a, b = _lerp(c[0], c[1], t), _lerp(c[1], c[2], t)
    e = _lerp(c[2], c[3], t)
    ab, be = _lerp(a, b, t), _lerp(b, e, t)
    m = _lerp(ab, be, t)
    return (c[0], a, ab, m), (m, be, e, c[3])


def _lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def _polyline(cubics, n=SAMPLES):
    return [_point(c, j / n) for c in cubics for j in range(n)] + [cubics[-1][3]]


def _signed_area(pts):
    return sum(_cross(pts[i - 1], pts[i]) for i in range(len(pts))) / 2


class _Offset:
    def __init__(self, segs, d, tol):
        self.segs, self.d, self.tol = segs, d, tol
        self.base = _polyline(segs, 64)
        self.side = 1 if _signed_area(self.base) > 0 else -1  # which normal points out

    def normal(self, t_dir):
        return (self.side * t_dir[1], -self.side * t_dir[0])

    def at(self, c, t):
        return _add(_point(c, t), self.normal(_tangent(c, t)), self.d)

    def fit(self, c, depth=0):
        """Cubics within tol of the offset of c, or None."""
        q0, q3 = self.at(c, 0), self.at(c, 1)
        t0, t1 = _tangent(c, 0), _tangent(c, 1)
        if t0 is None or t1 is None:
            return None
        # least squares for the handle lengths, matching the offset at even steps of t
        m = [[0.0, 0.0], [0.0, 0.0]]
        r = [0.0, 0.0]
        for j in range(1, 8):
            u = j / 8
            b0, b1, b2, b3 = (1 - u) ** 3, 3 * (1 - u) ** 2 * u, 3 * (1 - u) * u * u, u ** 3
            target = _sub(self.at(c, u), _add(((b0 + b1) * q0[0], (b0 + b1) * q0[1]), ((b2 + b3) * q3[0], (b2 + b3) * q3[1])))
            va, vb = (b1 * t0[0], b1 * t0[1]), (-b2 * t1[0], -b2 * t1[1])
            for row, v in ((0, va), (1, vb)):
                m[row][0] += v[0] * va[0] + v[1] * va[1]
                m[row][1] += v[0] * vb[0] + v[1] * vb[1]
                r[row] += v[0] * target[0] + v[1] * target[1]
        det = m[0][0] * m[1][1] - m[0][1] * m[1][0]
        fitted = None
        if abs(det) > 1e-12:
            a = (r[0] * m[1][1] - r[1] * m[0][1]) / det
            b = (m[0][0] * r[1] - m[1][0] * r[0]) / det
            if a >= 0 and b >= 0:
                fitted = (q0, _add(q0, t0, a), _add(q3, t1, -b), q3)
                if not self.close(c, fitted):
                    fitted = None
        if fitted:
            return [fitted]
        if depth >= DEPTH:
            return None
        left, right = _split(c, 0.5)
        a, b = self.fit(left, depth + 1), self.fit(right, depth + 1)
        return a + b if a and b else None

    def close(self, c, fitted):
        """Whether the fitted cubic and the true offset of c lie within tol of each other."""
        line = _polyline([fitted], SAMPLES * 2)
        base = _polyline([c], SAMPLES * 2)
        us = [j / SAMPLES for j in range(SAMPLES + 1)]
        reach = abs(self.d) + 2 * self.tol
        if any(abs(r - abs(self.d)) > self.tol for r in _distances([_point(fitted, u) for u in us], base, reach)):
            return False
        return all(r <= self.tol for r in _distances([self.at(c, u) for u in us], line, reach))

    def arc(self, centre, a, b, turn):
        """Cubics along the circle round centre from a to b, turning the way `turn` says."""
        pa, pb = math.atan2(a[1] - centre[1], a[0] - centre[0]), math.atan2(b[1] - centre[1], b[0] - centre[0])
        sweep = (pb - pa) % (2 * math.pi)
        if turn < 0:
            sweep -= 2 * math.pi
        n = max(1, math.ceil(abs(sweep) / (math.pi / 2) - 1e-9))
        r, step, out = abs(self.d), sweep / n, []
        k = 4 / 3 * math.tan(step / 4)
        for j in range(n):
            s, e = pa + step * j, pa + step * (j + 1)
            p0 = (centre[0] + r * math.cos(s), centre[1] + r * math.sin(s))
            p3 = (centre[0] + r * math.cos(e), centre[1] + r * math.sin(e))
            out.append((p0, (p0[0] - k * r * math.sin(s), p0[1] + k * r * math.cos(s)),
                        (p3[0] + k * r * math.sin(e), p3[1] - k * r * math.cos(e)), p3))
        out[0] = (a,) + out[0][1:]
        out[-1] = out[-1][:3] + (b,)
        return out

    def build(self):
        pieces = []
        for c in self.segs:
            f = self.fit(c)
            if f is None:
                return None
            pieces.append(f)
        joins = []
        n = len(pieces)
        for i in range(n):
            nxt = (i + 1) % n
            v = self.segs[i][3]
            tin, tout = _tangent(self.segs[i], 1), _tangent(self.segs[nxt], 0)
            a, b = pieces[i][-1][3], pieces[nxt][0][0]
            if math.dist(a, b) <= self.tol / 4:
                joins.append([])
                continue
            turn = _cross(tin, tout) * self.side * self.d
            if turn > 0:  # the offsets part here: a round join fills the gap
                joins.append(self.arc(v, a, b, _cross(tin, tout) * self.side))
                continue
            cut = self.trim(pieces[i], pieces[nxt])
            if cut is None:
                return None
            pieces[i], pieces[nxt] = cut
            joins.append([])
        out = [p for i in range(n) for p in pieces[i] + joins[i]]
        return out if self.valid(out) else None

    def trim(self, before, after):
        """Both offsets cut where they cross, nearest the corner, or None."""
        la, lb = _polyline(before), _polyline(after)
        for ia in range(len(la) - 2, -1, -1):
            for ib in range(len(lb) - 1):
                hit = _intersect(la[ia], la[ia + 1], lb[ib], lb[ib + 1])
                if hit is None:
                    continue
                ta, tb = (ia + hit[0]) / SAMPLES, (ib + hit[1]) / SAMPLES
                ka, kb = min(int(ta), len(before) - 1), min(int(tb), len(after) - 1)
                head = _split(before[ka], ta - ka)[0] if ta - ka > 1e-9 else None
                tail = _split(after[kb], tb - kb)[1] if tb - kb < 1 - 1e-9 else None
                x = head[3] if head else before[ka][0]
                new_before = before[:ka] + ([head] if head else [])
                new_after = ([tail] if tail else []) + after[kb + 1:]
                if not new_before or not new_after:
                    return None
                new_before[-1] = new_before[-1][:3] + (x,)
                new_after[0] = (x,) + new_after[0][1:]
                return new_before, new_after
        return None

    def valid(self, cubics):
        """One loop, on the right side of the outline, at the distance all along."""
        line = _polyline(cubics, 8)
        if len(line) > 4000 or _self_crossing(line):
            return False
        base_area, area = abs(_signed_area(self.base)), abs(_signed_area(line))
        if (area > base_area) != (self.d > 0) or _signed_area(line) * _signed_area(self.base) <= 0:
            return False
        reach = abs(self.d) + 2 * self.tol
        return all(abs(r - abs(self.d)) <= self.tol * 1.5 for r in _distances(line, self.base, reach))


def _distances(points, line, reach):
    """Each point's distance from the polyline, where it is within reach (else reach or more)."""
    cell, grid = max(reach, 1e-6), {}
    for a, b in zip(line, line[1:]):
        seg = (a, b[0] - a[0], b[1] - a[1], max((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2, 1e-30))
        for gx in range(math.floor(min(a[0], b[0]) / cell), math.floor(max(a[0], b[0]) / cell) + 1):
            for gy in range(math.floor(min(a[1], b[1]) / cell), math.floor(max(a[1], b[1]) / cell) + 1):
                grid.setdefault((gx, gy), []).append(seg)
    out = []
    for px, py in points:
        best = reach * reach
        cx, cy = math.floor(px / cell), math.floor(py / cell)
        for key in ((cx + i, cy + j) for i in (-1, 0, 1) for j in (-1, 0, 1)):
            for (ax, ay), dx, dy, L in grid.get(key, ()):
                t = min(1.0, max(0.0, ((px - ax) * dx + (py - ay) * dy) / L))
                ex, ey = px - ax - dx * t, py - ay - dy * t
                best = min(best, ex * ex + ey * ey)
        out.append(math.sqrt(best))
    return out


def _intersect(p, q, r, s):
    """Where segments pq and rs cross, as fractions along each, or None."""
    d1, d2 = _sub(q, p), _sub(s, r)
    den = _cross(d1, d2)
    if abs(den) < 1e-15:
        return None
    w = _sub(r, p)
    t, u = _cross(w, d2) / den, _cross(w, d1) / den
    return (t, u) if 0 <= t <= 1 and 0 <= u <= 1 else None


def _self_crossing(line):
    """Whether a closed polyline crosses itself (neighbouring segments aside)."""
    segs = [(line[i], line[i + 1]) for i in range(len(line) - 1)]
    n = len(segs)
    boxes = [(min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1])) for a, b in segs]
    order = sorted(range(n), key=lambda i: boxes[i][0])
    for k, i in enumerate(order):
        for j in order[k + 1:]:
            if boxes[j][0] > boxes[i][1]:
                break
            if abs(i - j) <= 1 or abs(i - j) == n - 1:
                continue
            if boxes[j][2] > boxes[i][3] or boxes[j][3] < boxes[i][2]:
                continue
            hit = _intersect(*segs[i], *segs[j])
            if hit and 1e-9 < hit[0] < 1 - 1e-9:
                return True
    return False


def offset_path(d, distance, tol):
    """The outline of path data d moved out by distance (in, when negative), within tol, as
    path data, or None."""
    segs = parse(d)
    if segs is None or distance == 0:
        return None
    cubics = _Offset(segs, distance, tol).build()
    if cubics is None:
        return None
    out = [f"M{num(cubics[0][0][0])},{num(cubics[0][0][1])}"]
    for c in cubics:
        if abs(_cross(_sub(c[3], c[0]), _sub(c[1], c[0]))) < 1e-9 and abs(_cross(_sub(c[3], c[0]), _sub(c[2], c[0]))) < 1e-9:
            out.append(f"L{num(c[3][0])},{num(c[3][1])}")
        else:
            out.append("C" + " ".join(f"{num(p[0])},{num(p[1])}" for p in c[1:]))
    return " ".join(out) + " Z"
