#!/usr/bin/env python3
"""Plays a new player's first round in tillbrook's window by xdotool taps at a player's speed
(a press and a lift 60-120 ms apart, the next tap 150-400 ms later, many while cards still fly):
playable cards (where they rest), the deck, bursts of three quick undos, End round. Tells for each
tap whether it took effect.

Two ways to know:
- a logged run (the developer build's --table-log: each press, lift and change of the table, with
  where its cards are) taps what the table offers and reads each tap's effect from the log;
- a replay (any build, the release one too): the taps a logged run recorded (--record) are given
  again at the same pace; the deck's count must change in the same order, and the table's picture
  at each resting point must be the logged run's.

  Xvfb :NN -screen 0 540x960x24 -fbdir /tmp/fb &
  window_taps.py --bin build/dev/src/tillbrook --display :NN --fb /tmp/fb/Xvfb_screen0 \
      --work /tmp/w1 --seed 3 --record /tmp/r3.json
  window_taps.py --bin build/release/src/tillbrook --display :NN --fb /tmp/fb/Xvfb_screen0 \
      --work /tmp/w2 --replay /tmp/r3.json
"""
import argparse, hashlib, json, os, random, shutil, struct, subprocess, sys, threading, time, zlib

p = argparse.ArgumentParser()
p.add_argument('--bin', required=True)
p.add_argument('--display', required=True, help='an Xvfb display started with -fbdir, 540x960x24')
p.add_argument('--work', required=True, help='a folder of its own: the data folder, the log, pictures (emptied first)')
p.add_argument('--fb', required=True, help="the display's frame buffer file (DIR/Xvfb_screen0 of Xvfb -fbdir DIR)")
p.add_argument('--seed', type=int, default=1)
p.add_argument('--record', help='write the taps and resting pictures here (logged runs)')
p.add_argument('--replay', help='give the taps of this record again and compare the pictures')
p.add_argument('--with-log', action='store_true', help='replay with the table log too (developer build)')
p.add_argument('--max-taps', type=int, default=200)
p.add_argument('--deck-bias', type=float, default=0.25, help='chance of drawing though a card plays')
a = p.parse_args()
env = dict(os.environ, DISPLAY=a.display, SDL_AUDIODRIVER='dummy')
rng = random.Random(a.seed)
now = lambda: int(time.monotonic() * 1000)

def x(*args):
    subprocess.run(['xdotool', *args], env=env, check=True)

def tap(pt, hold):
    x('mousemove', str(pt[0]), str(pt[1]))
    t = now()
    x('mousedown', '1')
    time.sleep(hold / 1000)
    x('mouseup', '1')
    return t

# ---- the screen, read from Xvfb's frame buffer file (xwd format) ----
def fb_read():
    d = open(a.fb, 'rb').read()
    f = struct.unpack('>25I', d[0:100])
    hs, w, h, bpl, ncol = f[0], f[4], f[5], f[12], f[19]
    return d, hs + ncol * 12, w, h, bpl

TABLE = (0, 380, 540, 820)
START = (0, 560, 540, 820)  # below the field, where the first lesson's hand does not reach  # the field, the open deck and the deck's pile

def region_hash(box=TABLE):
    d, off, w, h, bpl = fb_read()
    x0, y0, x1, y1 = box
    m = hashlib.sha1()
    for y in range(y0, y1):
        m.update(d[off + y * bpl + x0 * 4: off + y * bpl + x1 * 4])
    return m.hexdigest()

def stable_hash(box=TABLE, seconds=6):
    # The picture once nothing on it moves any more (two looks 0.3 s apart agree).
    end = time.monotonic() + seconds
    last = region_hash(box)
    while time.monotonic() < end:
        time.sleep(0.3)
        h = region_hash(box)
        if h == last: return h
        last = h
    return last

def region_bytes(box=TABLE):
    d, off, w, h, bpl = fb_read()
    x0, y0, x1, y1 = box
    return b''.join(d[off + y * bpl + x0 * 4: off + y * bpl + x1 * 4] for y in range(y0, y1))

def differing(b1, b2):
    n = 0
    for i in range(0, len(b1), 4):
        if abs(b1[i] - b2[i]) + abs(b1[i + 1] - b2[i + 1]) + abs(b1[i + 2] - b2[i + 2]) > 24:
            n += 1
    return n

def shot(name):
    # What the whole screen shows, as a PNG in the work folder.
    d, off, w, h, bpl = fb_read()
    rows = b''.join(b'\x00' + bytes(c for i in range(w) for c in (d[off + y * bpl + 4 * i + 2], d[off + y * bpl + 4 * i + 1],
                                                                  d[off + y * bpl + 4 * i])) for y in range(h))
    chunk = lambda t, c: struct.pack('>I', len(c)) + t + c + struct.pack('>I', zlib.crc32(t + c) & 0xffffffff)
    open('%s/%s.png' % (a.work, name), 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                                                 chunk(b'IDAT', zlib.compress(rows, 6)) + chunk(b'IEND', b''))

# ---- what the deck's count shows, read about every 15 ms ----
COUNT_BOX = (380, 800, 446, 842)
seen = {'count': []}  # (time, picture) each time a picture has held for three looks

def looker():
    last = {k: None for k in seen}
    run = {k: 0 for k in seen}
    while True:
        try:
            d, off, w, h, bpl = fb_read()
        except (OSError, struct.error):
            time.sleep(0.05); continue
        t = now()
        for k, (x0, y0, x1, y1) in (('count', COUNT_BOX),):
            pic = hashlib.sha1(b''.join(d[off + y * bpl + x0 * 4: off + y * bpl + x1 * 4] for y in range(y0, y1))).hexdigest()[:12]
            if pic == last[k]:
                run[k] += 1
                if run[k] == 3 and (not seen[k] or seen[k][-1][1] != pic):
                    seen[k].append((t, pic))
            else:
                last[k], run[k] = pic, 1
        time.sleep(0.015)

threading.Thread(target=looker, daemon=True).start()

# ---- the game ----
shutil.rmtree(a.work, ignore_errors=True)
os.makedirs(a.work + '/d')
logged = not a.replay
args = [a.bin, '--data-dir', a.work + '/d', '--consent', 'agree'] + (['--table-log'] if logged or a.with_log else [])
game = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
lines, tables, presses = [], [], []
lock = threading.Lock()

def parse_table(t, rest):
    st = {'t': t}
    for kv in rest.split(' '):
        if '=' in kv:
            k, v = kv.split('=', 1)
            st[k] = v
    for k in ('field', 'deck', 'open', 'moving', 'actions'):
        if k in st: st[k] = int(st[k])
    cards = []
    if st.get('cards', '-') != '-':
        for c in st['cards'].split(','):
            cid, cx, cy, touch = c.split(':')
            cards.append((int(cid), (int(cx), int(cy)), touch))
    st['cards'] = cards
    for k in ('pile', 'undo', 'end'):
        v = st.get(k, '-')
        st[k] = None if v == '-' else tuple(v.split(':'))
    return st

def reader():
    with open(a.work + '/game.log', 'w') as out:
        for line in game.stdout:
            out.write(line)
            out.flush()
            if not line.startswith('taplog '):
                continue
            _, t, kind, rest = (line.rstrip('\n').split(' ', 3) + [''])[:4]
            with lock:
                if kind == 'table':
                    tables.append(parse_table(int(t), rest))
                else:
                    presses.append((int(t), kind, rest))

threading.Thread(target=reader, daemon=True).start()

def latest():
    with lock:
        return tables[-1] if tables else None

def wait_until(cond, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if cond(): return True
        time.sleep(0.01)
    return cond()

def at_rest(st):
    return st and 'field' in st and st['moving'] == 0 and 'dialog' not in st

report = {'taps': 0, 'lost': [], 'during_flights': 0, 'kinds': {}}
record = {'taps': [], 'rests': []}

if logged:
    if not wait_until(lambda: at_rest(latest()) and latest()['cards'], 120):
        print('the round never came to rest', file=sys.stderr); game.kill(); sys.exit(2)
    while True:
        first = stable_hash(START)
        time.sleep(1)
        if stable_hash(START) == first: break
    record['start_table'] = first
    record['work'] = a.work
else:
    rec = json.load(open(a.replay))
    if not wait_until(lambda: region_hash(START) == rec['start_table'], 120):
        print('the round never showed its first table', region_hash(START), file=sys.stderr)
        shot('nostart'); game.kill(); sys.exit(2)

def effect_of(kind, before, after):
    if kind == 'card': return after.get('field', 99) < before['field']
    if kind == 'deck': return after.get('deck', 99) < before['deck']
    # An undo the player cannot pay for offers coins instead: the tap is answered.
    if kind == 'undo': return after.get('open', 99) < before['open'] or 'dialog' in after
    return 'dialog' in after or 'field' not in after

def play_logged():
    undos_to_go = 0
    rest_every = 0
    t0 = now()
    record['t0'] = t0
    while report['taps'] < a.max_taps:
        st = latest()
        if 'field' not in st or 'dialog' in st:
            break
        kind, pt, cid, cstate = None, None, None, None
        undo_ok = st['undo'] and st['undo'][2] == 't' and st['open'] > 1
        if undos_to_go == 0 and undo_ok and rng.random() < 1 / 16:
            undos_to_go = 3
        if undos_to_go > 0 and undo_ok:
            kind, pt = 'undo', (int(st['undo'][0]), int(st['undo'][1]))
            undos_to_go -= 1
        else:
            undos_to_go = 0
            cards = st['cards']
            wild = st['pile'] and len(st['pile']) > 2
            if cards and (wild or not (st['deck'] > 0 and rng.random() < a.deck_bias)):
                cid, pt, cstate = rng.choice(cards)
                kind = 'card'
            elif st['deck'] > 0 and st['pile'] and len(st['pile']) < 3:
                kind, pt = 'deck', (int(st['pile'][0]), int(st['pile'][1]))
            elif st['end'] and st['end'][2] == 't':
                kind, pt = 'end', (int(st['end'][0]), int(st['end'][1]))
            elif st['field'] == 0:
                break
            else:
                # Nothing to tap yet (End round not shown yet): wait for the table to change.
                wait_until(lambda: latest() is not st, 3)
                if latest() is st: break
                continue
        hold = rng.randint(60, 120)
        flying = st['moving'] == 1
        t = tap(pt, hold)
        report['taps'] += 1
        report['kinds'][kind] = report['kinds'].get(kind, 0) + 1
        if flying: report['during_flights'] += 1
        ok = wait_until(lambda: effect_of(kind, st, latest()), 2.5)
        took = latest()['t'] - t if ok else None
        entry = {'n': report['taps'], 'kind': kind, 'card': cid, 'at': pt, 'hold': hold, 'flying': flying,
                 'took_ms': took, 'at_ms': t - t0, 'card_state': cstate}
        if not ok:
            with lock:
                mine = [pr for pr in presses if pr[0] >= t - 50]
            entry['input'] = mine[:4]
            entry['state'] = {k: st[k] for k in ('field', 'deck', 'open', 'top', 'moving', 'undo', 'end')}
            report['lost'].append(entry)
            print('LOST', entry, flush=True)
            shot('lost%d' % report['taps'])
        gap = rng.randint(150, 400)
        rest_every += 1
        if rest_every >= rng.randint(4, 9) or kind == 'end':
            rest_every = 0
            entry['rest'] = True
            wait_until(lambda: at_rest(latest()) or 'dialog' in latest(), 4)
            stable_hash()
            open('%s/rest%d.raw' % (a.work, report['taps']), 'wb').write(region_bytes())
            record['rests'].append({'after': report['taps'], 'table': region_hash(), 'state': latest().get('top')})
            entry['gap'] = 300
        else:
            entry['gap'] = gap
            time.sleep(gap / 1000)
        record['taps'].append(entry)

taps_given = []

def play_replay():
    rests = {r['after']: r for r in rec['rests']}
    for e in rec['taps']:
        t = tap(tuple(e['at']), e['hold'])
        taps_given.append((t, e['n'], e['kind'], 0))
        report['taps'] += 1
        report['kinds'][e['kind']] = report['kinds'].get(e['kind'], 0) + 1
        if e.get('rest'):
            time.sleep(0.3)
            h = stable_hash()

            want = rests[e['n']]['table']
            small = False
            if h != want:
                try:
                    # A card's glow a shade apart is no other table.
                    small = differing(region_bytes(), open('%s/rest%d.raw' % (rec['work'], e['n']), 'rb').read()) < 400
                except OSError:
                    pass
            if h != want and not small:
                report['lost'].append({'after': e['n'], 'kind': e['kind']})
                print('DIFFERS after tap', e['n'], e['kind'], flush=True)
                try:
                    mine, theirs = region_bytes(), open('%s/rest%d.raw' % (rec['work'], e['n']), 'rb').read()
                    w = TABLE[2] - TABLE[0]
                    rows = [i // (w * 4) + TABLE[1] for i in range(0, len(mine), w * 4) if mine[i:i + w * 4] != theirs[i:i + w * 4]]
                    cols = set()
                    for i in range(0, len(mine), 4):
                        if mine[i:i + 3] != theirs[i:i + 3]: cols.add((i // 4) % w)
                    print('  rows %d..%d cols %d..%d, %d pixels' % (min(rows), max(rows), min(cols), max(cols), differing(mine, theirs)))
                except OSError:
                    pass
                shot('differs%d' % e['n'])
                break
        else:
            time.sleep(e['gap'] / 1000)

try:
    if logged:
        play_logged()
    else:
        play_replay()
finally:
    time.sleep(1)
    shot('end')
    game.terminate()
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()
record['seen'] = seen
if a.record and logged:
    json.dump(record, open(a.record, 'w'), indent=1)
if a.replay:
    # The deck's count came in the same order as in the logged run: where it parts, a tap just
    # before did not do what it did there.
    for k in seen:
        mine, theirs = [p for _, p in seen[k]], [p for _, p in rec['seen'][k]]
        n = next((i for i in range(min(len(mine), len(theirs))) if mine[i] != theirs[i]), None)
        if n is None:
            print(k, 'pictures agree:', len(mine), 'of', len(theirs))
        else:
            t = seen[k][n][0]
            before = [e for e in taps_given if e[0] <= t]
            print(k, 'pictures part at', n, 'of', len(theirs), 'after tap', before[-1][1] if before else None,
                  'taps before:', [b[1:] for b in before[-4:]])
            t1 = taps_given[0][0]
            print('   mine  ', [(tt - t1, p[:4]) for tt, p in seen[k][max(0, n - 4):n + 4]])
            print('   taps  ', [(tt - t1, nn, kk) for tt, nn, kk, _ in taps_given if abs(tt - seen[k][max(0, n - 4)][0]) < 4000])
            t2 = rec['taps'][0]['at_ms']
            print('   theirs', [(tt - rec['t0'] - t2, p[:4]) for tt, p in rec['seen'][k][max(0, n - 4):n + 4]] if 't0' in rec else '')
print(json.dumps({k: v for k, v in report.items() if k != 'lost'}), 'lost', len(report['lost']))
for l in report['lost']:
    print(' ', l)
