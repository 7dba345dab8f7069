| A 68000 program of every instruction group and addressing mode, for the
| disassembler's boundary test: its listing gives where each instruction
| starts. Never run.
	.text
start:
	nop
	move.l	#0x12345678,%d0
	move.w	(8,%a1),(%a2)+
	move.b	(-4,%a0,%d1.w),-(%a3)
	move.l	(start,%pc),%d2
	move.w	(start,%pc,%d3.l),(0x1234).w
	move.l	0x123456,(%a4,%a5.l)
	move.b	#0x12,0x20000
	movea.l	%d0,%a1
	movea.w	#-2,%a2
	moveq	#-1,%d7
	lea	(start,%pc),%a0
	lea	(16,%a6),%a5
	pea	(%a3)
	movem.l	%d0-%d7/%a0-%a6,-(%sp)
	movem.l	(%sp)+,%d0-%d7/%a0-%a6
	movem.w	%d1/%d3,(0x20,%a0)
	movep.w	(4,%a1),%d0
	movep.l	%d2,(-8,%a2)
	add.l	%d1,%d2
	add.w	(%a0)+,%d3
	add.b	%d4,(%a1)
	adda.l	#0x10000,%a0
	addi.w	#0x100,(%a2)
	addq.l	#8,%a3
	addx.b	-(%a0),-(%a1)
	sub.l	#1,%d0
	suba.w	%d1,%a2
	subi.b	#1,%d2
	subq.w	#1,(0x10,%a0)
	subx.l	%d1,%d2
	cmp.w	%d0,%d1
	cmpa.l	%a0,%a1
	cmpi.l	#0x7fffffff,(%a0)
	cmpm.w	(%a0)+,(%a1)+
	and.l	#0xff00ff00,%d0
	andi.b	#0xf,%d1
	andi	#0xfe,%ccr
	or.w	(%a0),%d0
	ori.w	#0x700,%sr
	eor.l	%d0,(%a1)+
	eori.b	#0x80,%d3
	not.w	%d0
	neg.l	(%a0)
	negx.b	%d1
	clr.w	-(%a2)
	tst.l	%d4
	tas	(%a0)
	ext.w	%d0
	ext.l	%d1
	swap	%d2
	exg	%d0,%a1
	exg	%a2,%a3
	mulu.w	#10,%d0
	muls.w	%d1,%d2
	divu.w	(%a0),%d3
	divs.w	#-3,%d4
	abcd	%d0,%d1
	sbcd	-(%a0),-(%a1)
	nbcd	(%a2)
	chk.w	#100,%d0
	btst	#3,%d0
	btst	%d1,(%a0)
	bchg	#7,(0x1234).w
	bclr	%d2,%d3
	bset	#0,(4,%a5)
	asl.l	#2,%d0
	asr.w	%d1,%d2
	lsl.b	#8,%d3
	lsr.l	%d4,%d5
	rol.w	#1,%d6
	ror.b	%d0,%d7
	roxl.l	#3,%d0
	roxr.w	(%a0)
	asl.w	(0x10,%a1)
	seq	%d0
	sne	(%a0)
	st	-(%a1)
	sf	%d2
	move	%sr,%d0
	move	%d0,%ccr
	move	#0x2700,%sr
	move	%usp,%a0
	move	%a1,%usp
	link	%a6,#-16
	unlk	%a6
	trap	#15
	trapv
	bra.s	.L1
	nop
.L1:	bne.w	start
	bsr.s	.L2
	nop
.L2:	bsr.w	start
	dbf	%d0,start
	dbeq	%d1,.L2
	jmp	(%a0)
	jsr	(start,%pc)
	jmp	0x100000
	rts
	rte
	rtr
	stop	#0x2000
	reset
	illegal
